/*
 * Matches DOS expressions by rewriting them into boolean expressions of regular expressions for an
 * inner line engine. CDOSExpEngine converts and compiles, and keeps the text as it was given.
 * CDOSTermEngine wraps such an engine so that a whole DOS expression counts as one term of an
 * outer boolean expression: SetExpression obtains that term, and MatchLine copies the caller's
 * line into a line of its own, matches there and carries the hits back under the term.
 */
#include "Wordmill/engine/DosExpEngine.h"

#include "Wordmill/booleanexpression/DOSExprOperandEngine.h"
#include "Wordmill/frame/Boundary.h"
#include "Wordmill/linelist/SearchLine.h"
#include "wordmill/Error.h"
#include "wordmill/Wordmill.h"

CDOSExpEngine::CDOSExpEngine(const DOSExpOptions& options)
    : inner_(std::make_shared<InnerEngine>(std::make_shared<CMatchCriteria>())), options_(options)
{
}

CDOSExpEngine::CDOSExpEngine(const CDOSExpEngine& other, std::shared_ptr<InnerEngine> inner)
    : inner_(std::move(inner)), expression_(other.expression_), options_(other.options_)
{
}

HRESULT CDOSExpEngine::SetExpression(const CStringW& expression, bool caseSensitive, int reserved, CStringW* errorText,
                                     INTERNAL_IFC::ISearchTermProvider* terms)
{
    // Stored before the conversion, so GetExpression returns the new text even when converting or
    // compiling it fails.
    expression_ = expression;
    return Boundary(__FILE__, [&] {
        CStringW converted = expression;
        CDOSExpConverter converter;
        WM_THROW_IF_FAILED(converter.ConvertDOSExpression(converted, options_), u"Compiling DOS Expr");
        const HRESULT hr = inner_->SetExpression(converted, caseSensitive, reserved, errorText, terms);
        WM_THROW_IF_FAILED(hr, u"Compiling RegEx expr (from DOS)");
        return hr;
    });
}

HRESULT CDOSExpEngine::Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out)
{
    return Boundary(__FILE__, [&] {
        std::shared_ptr<INTERNAL_IFC::IExpressionEngine> inner;
        const HRESULT hr = inner_->Clone(&inner);
        WM_THROW_IF_FAILED(hr, u"Copying boolean regex engine");
        // Clone hands back the interface, but the private constructor needs the concrete inner
        // type; a null cast becomes E_UNEXPECTED.
        auto typed = std::dynamic_pointer_cast<InnerEngine>(inner);
        if (!typed)
            throw CCP_Exception(E_UNEXPECTED, u"Copying boolean regex engine");
        *out = std::shared_ptr<CDOSExpEngine>(new CDOSExpEngine(*this, std::move(typed)));
        return hr;
    });
}

CDOSTermEngine::CDOSTermEngine() : engine_(std::make_shared<CDOSExpEngine>(DOSExpOptions{})) {}

CDOSTermEngine::CDOSTermEngine(std::shared_ptr<IExpressionEngine> engine,
                               std::shared_ptr<INTERNAL_IFC::ISearchTerm> term)
    : engine_(std::move(engine)), term_(std::move(term))
{
}

HRESULT CDOSTermEngine::SetExpression(const CStringW& expression, bool caseSensitive, int reserved, CStringW* errorText,
                                      INTERNAL_IFC::ISearchTermProvider* terms)
{
    // Tested before any member changes, so after E_POINTER the earlier term and expression still
    // stand.
    if (!terms)
        return E_POINTER;
    term_ = terms->GetSearchTerm(kSearchTermKey, expression);
    // A provider of its own keeps the patterns' terms out of the caller's; it lives only for this
    // call.
    const auto patternTerms = WORDMILL::CreateSearchTermProvider();
    return engine_->SetExpression(expression, caseSensitive, reserved, errorText, patternTerms.get());
}

const std::shared_ptr<INTERNAL_IFC::ISearchLine>& CDOSTermEngine::PrivateLineFor(INTERNAL_IFC::ISearchLine& line)
{
    // The flag is given to CSearchLine when it is constructed, hence one reusable line for each
    // setting, made on first need.
    const bool collect = line.GetFlag();
    auto& own = collect ? collecting_ : notCollecting_;
    if (!own)
        own = std::make_shared<CSearchLine>(collect);
    CStringX& source = line.TextRecord();
    CStringX& target = own->TextRecord();
    if (source.IsWideOnly())
        target.SetWideText(source.GetWideText().view());
    else
        target.SetNarrowText(source.GetNarrowText().view());
    own->SetLineNumber(line.GetLineNumber());
    own->SetOffset(line.GetOffset());
    // The line is reused, so the verdict left by the previous text must be reset, and its old hits
    // dropped below, or MatchLine would copy them again.
    own->SetMatchState(LineStatus::Match);
    if (CTextLineHits* hits = own->FindHitList())
        hits->ResetForNextLine();
    return own;
}

HRESULT CDOSTermEngine::MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    const auto& own = PrivateLineFor(*line);
    const HRESULT hr = engine_->MatchLine(own);
    const CTextLineHits* found = own->FindHitList();
    if (hr != INTERNAL_IFC::SEARCH_S_MATCH || !line->GetFlag() || !found || found->empty())
        return hr;
    CTextLineHits& hits = line->HitList();
    // Start and length carry over unchanged because both lines hold the same text; the pattern's
    // term is replaced by term_.
    for (const auto& hit : *found)
        hits.push_back(CreateTextLineHit(hit->GetStart(), hit->GetLength(), line->GetOffset(), term_, kNoTermId));
    return hr;
}

// The clone shares the search term but starts without private lines, so the two engines do not
// fill the same line. *out is written only on success.
HRESULT CDOSTermEngine::Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out)
{
    std::shared_ptr<IExpressionEngine> engine;
    const HRESULT hr = engine_->Clone(&engine);
    if (FAILED(hr))
        return hr;
    *out = std::shared_ptr<CDOSTermEngine>(new CDOSTermEngine(std::move(engine), term_));
    return hr;
}

std::shared_ptr<INTERNAL_IFC::IExpressionEngine> MakeDOSExpEngine()
{
    return std::make_shared<CDOSTermEngine>();
}

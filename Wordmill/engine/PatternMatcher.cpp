/*
 * Wraps one expression engine and turns its answers into matched, not matched or failed for each
 * line. SetExpression builds and compiles the engine, ResetFile starts a file, the match calls
 * feed it lines, and IsFileMatched, IsFound and ShouldContinue read the outcome. Those questions
 * go to the engine where it offers the fitting interface, and otherwise to matched_ or a fixed
 * answer. The interface pointers are borrowed from engine_, so code that replaces the engine must
 * refresh or clear them.
 */
#include "Wordmill/engine/PatternMatcher.h"

#include <utility>

#include "Wordmill/engine/EngineFactory.h"
#include "Wordmill/engine/FileListMgr.h"
#include "Wordmill/frame/Boundary.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/Error.h"
#include "wordmill/Wordmill.h"

CPatternMatcher::CPatternMatcher(int kind, ULONG flags,
                                 const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& configuration)
    : kind_(kind), flags_(flags), configuration_(configuration)
{
}

HRESULT CPatternMatcher::MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line)
{
    if (!engine_)
        return E_FAIL;
    return Verdict(engine_->MatchLine(line));
}

HRESULT CPatternMatcher::MatchLineAndContinue(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, bool* more)
{
    if (!continuing_)
        return IPatternMatcher::MatchLineAndContinue(line, more);
    bool goesOn = true;
    const HRESULT hr = Verdict(continuing_->MatchLineAndContinue(line, goesOn));
    // The caller's flag is written only on success; after a failure it keeps the value it had.
    if (more && SUCCEEDED(hr))
        *more = goesOn;
    return hr;
}

HRESULT CPatternMatcher::Verdict(HRESULT engineAnswer)
{
    if (FAILED(engineAnswer))
        return engineAnswer;
    // A success code other than SEARCH_S_MATCH counts as no match.
    if (engineAnswer != INTERNAL_IFC::SEARCH_S_MATCH)
        return INTERNAL_IFC::kPatternNotMatched;
    // Matches are remembered only once ResetFile has turned tracking on; before that, lines are
    // answered without touching matched_.
    if (tracking_)
        matched_ = true;
    return INTERNAL_IFC::kPatternMatched;
}

// With resolveLists set, every kind but DosExpression is resolved; without it, FileHash still is.
bool CPatternMatcher::ShouldResolve(bool resolveLists) const
{
    // A DOS expression resolves the references in its own sections.
    return resolveLists ? kind_ != EngineKind::DosExpression : kind_ == EngineKind::FileHash;
}

HRESULT CPatternMatcher::SetExpression(const CStringW& expression, bool caseSensitive, int reserved, bool resolveLists,
                                       const std::shared_ptr<INTERNAL_IFC::ISearchTermMgr>& terms, CStringW* errorText,
                                       CStringW* resolvedExpression)
{
    // The old engine goes first, so a failure further down cannot leave the previous expression
    // matching.
    ReleaseEngines();
    terms_ = terms;
    CStringW text = expression;
    std::u16string error;
    CDisplayToString display(&error);
    const HRESULT hr = Boundary(__FILE__, display, [&] {
        if (ShouldResolve(resolveLists)) {
            CFileListMgr lists;
            int resolvedKind = kind_;
            const HRESULT resolved = lists.Resolve(expression, kind_, &text, &resolvedKind, errorText, false);
            WM_THROW_IF_FAILED(resolved, u"Resolving contents expression list");
            // Resolving may change the kind, and the engine below must be made for the new one.
            kind_ = resolvedKind;
        }
        WM_THROW_IF_FAILED(MakeExpressionEngine(&engine_, kind_, flags_, configuration_),
                           u"Creating expression engine");
        if (!terms_)
            terms_ = WORDMILL::CreateSearchTermMgr();
        HRESULT compiled = S_OK;
        // A factory success without an engine is accepted: compiled stays S_OK, IsEmpty then
        // answers true and MatchLine E_FAIL.
        if (engine_) {
            auto* provider = dynamic_cast<INTERNAL_IFC::ISearchTermProvider*>(terms_.get());
            compiled = engine_->SetExpression(text, caseSensitive, reserved, errorText, provider);
            WM_THROW_IF_FAILED(compiled, u"Setting expression");
        }
        if (resolvedExpression)
            *resolvedExpression = text;
        // Set before the cache is filled, because screen_ is taken only from an engine marked as
        // the matcher's own.
        ownEngine_ = true;
        CacheEngineInterfaces();
        return compiled;
    });
    // A message already in errorText wins; the text collected by the display only fills an empty
    // one.
    if (FAILED(hr) && errorText && errorText->IsEmpty())
        *errorText = CStringW(error);
    return hr;
}

HRESULT CPatternMatcher::Clone(std::shared_ptr<INTERNAL_IFC::IPatternMatcher>* out)
{
    if (!out)
        return E_POINTER;
    return Boundary(__FILE__, [&] {
        auto copy = std::make_shared<CPatternMatcher>(kind_, flags_, configuration_);
        // The term manager is shared while the engine is cloned. The saved engine, matched_ and
        // tracking_ are not carried over, so the copy needs its own ResetFile before it tracks.
        copy->terms_ = terms_;
        HRESULT hr = S_OK;
        if (engine_) {
            hr = engine_->Clone(&copy->engine_);
            WM_THROW_IF_FAILED(hr, u"Copying expression engine");
        }
        copy->ownEngine_ = true;
        copy->CacheEngineInterfaces();
        *out = std::move(copy);
        return hr;
    });
}

bool CPatternMatcher::IsFileMatched()
{
    // After PopEngine the answer still comes from the engine that was taken off, until ResetFile,
    // another push or a new expression drops it.
    if (poppedTracker_)
        return poppedTracker_->IsFileMatched();
    return tracker_ ? tracker_->IsFileMatched() : matched_;
}

void CPatternMatcher::ResetFile()
{
    matched_ = false;
    tracking_ = true;
    poppedTracker_.reset();
    if (tracker_)
        tracker_->ResetFile();
    if (positive_)
        positive_->ClearFound();
}

void CPatternMatcher::FinishFile(int lastLineNumber)
{
    if (tracker_)
        tracker_->FinishFile(lastLineNumber);
}

void CPatternMatcher::ReportMatchedTerms(INTERNAL_IFC::ILineList* lines)
{
    if (tracker_)
        tracker_->ReportMatchedTerms(lines);
}

bool CPatternMatcher::ShouldContinue()
{
    return limit_ ? limit_->ShouldContinue() : true;
}

bool CPatternMatcher::IsFound()
{
    return positive_ ? positive_->IsFound() : matched_;
}

bool CPatternMatcher::HasPhrase()
{
    return engine_ && engine_->HasPhrase();
}

bool CPatternMatcher::IsEmpty()
{
    // A boolean engine can exist and still be empty, so it is asked; another engine counts as
    // non-empty by existing.
    if (auto* boolean = dynamic_cast<INTERNAL_IFC::IBooleanExpEngine*>(engine_.get()))
        return boolean->IsEmpty();
    return !engine_;
}

std::shared_ptr<INTERNAL_IFC::IExpressionEngine> CPatternMatcher::PushEngine(
    const std::shared_ptr<INTERNAL_IFC::IExpressionEngine>& engine)
{
    // With A current and B pushed, savedEngine_ becomes A and engine_ B, and A is returned;
    // PopEngine then returns B and puts A back.
    std::swap(engine_, savedEngine_);
    savedOwn_ = ownEngine_;
    poppedTracker_.reset();
    // One level only: whatever had been saved before goes.
    engine_ = engine;
    ownEngine_ = false;
    CacheEngineInterfaces();
    return savedEngine_;
}

std::shared_ptr<INTERNAL_IFC::IExpressionEngine> CPatternMatcher::PopEngine()
{
    if (!savedEngine_)
        return {};
    // Shared ownership keeps the tracker alive even if the caller drops the popped engine.
    poppedTracker_ = std::dynamic_pointer_cast<INTERNAL_IFC::ITrackFileExprEngine>(engine_);
    auto popped = std::move(engine_);
    engine_ = std::move(savedEngine_);
    savedEngine_.reset();
    ownEngine_ = std::exchange(savedOwn_, false);
    CacheEngineInterfaces();
    return popped;
}

void CPatternMatcher::ReleaseEngines()
{
    engine_.reset();
    poppedTracker_.reset();
    savedEngine_.reset();
    // These point into the engine just let go and would dangle if they were kept.
    tracker_ = nullptr;
    limit_ = nullptr;
    positive_ = nullptr;
    continuing_ = nullptr;
    screen_ = nullptr;
    ownEngine_ = savedOwn_ = false;
    matched_ = false;
    tracking_ = false;
}

void CPatternMatcher::CacheEngineInterfaces()
{
    // A missing interface or a null engine gives null, which the callers test before use.
    limit_ = dynamic_cast<INTERNAL_IFC::ILimitExprEngine*>(engine_.get());
    tracker_ = dynamic_cast<INTERNAL_IFC::ITrackFileExprEngine*>(engine_.get());
    positive_ = dynamic_cast<INTERNAL_IFC::ITrackPositiveSearch*>(engine_.get());
    continuing_ = dynamic_cast<IContinuingEngine*>(engine_.get());
    screen_ = ownEngine_ ? dynamic_cast<ILineScreen*>(engine_.get()) : nullptr;
}

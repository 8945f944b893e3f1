#pragma once
// The DOS-expression engine: a DOS expression (DosExpConverter.h) converted into a boolean expression
// of regular expressions and matched by a line-mode boolean engine with regular-expression terms.
// Behind the DOS keyword of boolean expressions it decides the whole term itself, its exclusions
// included.
//
// Ownership: the engine owns its inner engine; a clone owns a clone of it. Threads: one at a time.

#include <memory>

#include "Wordmill/engine/BooleanExpEngine.h"
#include "Wordmill/engine/DosExpConverter.h"
#include "Wordmill/engine/ParserKinds.h"
#include "wordmill/ExpressionEngine.h"

class CDOSExpEngine final : public INTERNAL_IFC::IExpressionEngine {
public:
    using InnerEngine = CBooleanExpEngineT<BOOLEANEXPRESSION::RegexTerms>;

    // Inner criteria of their defaults; nothing is read from the configuration.
    explicit CDOSExpEngine(const DOSExpOptions& options);

    // Stores the DOS text, converts it and compiles the result in the inner engine. A boundary: a
    // failure is logged and returned; only the inner engine writes errorText.
    HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int reserved, CStringW* errorText,
                          INTERNAL_IFC::ISearchTermProvider* terms) override;
    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        return inner_->MatchLine(line);
    }
    // The DOS text as given, never the converted one.
    CStringW GetExpression() override { return expression_; }
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out) override;
    bool HasPhrase() override { return true; }

private:
    CDOSExpEngine(const CDOSExpEngine& other, std::shared_ptr<InnerEngine> inner);

    std::shared_ptr<InnerEngine> inner_;
    CStringW expression_;
    DOSExpOptions options_;
};

// A DOS expression as one term of a boolean expression (behind the DOS keyword). Its patterns are
// operands of their own, with search terms of their own, and are matched on a line of the engine's own,
// so that no pattern reads another's cached verdict and the DOS engine alone decides the line. The hits
// of a match then go to the caller's line as hits of the one term that SetExpression was given.
//
// The per-line path: the engine's lines are reused; a line that does not match costs no allocation.
class CDOSTermEngine final : public INTERNAL_IFC::IExpressionEngine {
public:
    // The patterns ask this provider for their terms; the term of the whole expression is asked for
    // under kSearchTermKey.
    static constexpr const WCHAR* kSearchTermKey = u"DOS";

    CDOSTermEngine();

    // terms gives the term of the whole expression; E_POINTER without it.
    HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int reserved, CStringW* errorText,
                          INTERNAL_IFC::ISearchTermProvider* terms) override;
    HRESULT MatchLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    CStringW GetExpression() override { return engine_->GetExpression(); }
    HRESULT Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out) override;
    bool HasPhrase() override { return true; }

private:
    CDOSTermEngine(std::shared_ptr<IExpressionEngine> engine, std::shared_ptr<INTERNAL_IFC::ISearchTerm> term);
    // One of the engine's two lines, filled with the caller's line's text and place.
    const std::shared_ptr<INTERNAL_IFC::ISearchLine>& PrivateLineFor(INTERNAL_IFC::ISearchLine& line);

    std::shared_ptr<IExpressionEngine> engine_;
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> term_;
    std::shared_ptr<INTERNAL_IFC::ISearchLine> collecting_;
    std::shared_ptr<INTERNAL_IFC::ISearchLine> notCollecting_;
};

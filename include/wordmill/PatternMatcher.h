#pragma once
// The pattern matcher: the host's one object for matching the lines of one file after another
// against a search expression, whatever engine does the work. It resolves a file-list reference,
// makes the engine of its kind and flags (EngineKinds.h), compiles the expression, and forwards the
// per-line and per-file calls to the engine's tracking views where it has them.
//
// Ownership: made by WORDMILL::CreatePatternMatcher; the caller owns it. The engine, the term manager
// and the configuration are shared with it.
//
// Threads: one matcher serves one thread at a time; Clone gives another thread its own engine.
//
// Calling order: SetExpression; then per file ResetFile, MatchLine for each line (ShouldContinue may
// stop early; MatchLineAndContinue asks both at once), FinishFile, IsFileMatched and, for a matched
// file, ReportMatchedTerms.
//
// The order of the operations in the interface is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/ExpressionEngine.h"
#include "wordmill/SearchLine.h"
#include "wordmill/SearchTerms.h"

namespace INTERNAL_IFC {

class ILineList;

// MatchLine's answers besides failures.
inline constexpr HRESULT kPatternMatched = S_OK;
inline constexpr HRESULT kPatternNotMatched = S_FALSE;

class IPatternMatcher {
public:
    virtual ~IPatternMatcher() = default;
    // kPatternMatched, kPatternNotMatched, or the engine's failure. Without an engine E_FAIL.
    virtual HRESULT MatchLine(const std::shared_ptr<ISearchLine>& line) = 0;
    // Makes the engine and compiles the expression. terms may be empty: a new manager is made.
    // errorText and resolvedExpression may be null; a message already in errorText stays.
    virtual HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int reserved, bool resolveLists,
                                  const std::shared_ptr<ISearchTermMgr>& terms, CStringW* errorText,
                                  CStringW* resolvedExpression) = 0;
    virtual HRESULT Clone(std::shared_ptr<IPatternMatcher>* out) = 0;
    virtual bool IsFileMatched() = 0;
    virtual void ResetFile() = 0;
    virtual void FinishFile(int lastLineNumber) = 0;
    virtual void ReportMatchedTerms(ILineList* lines) = 0;
    virtual bool ShouldContinue() = 0;
    virtual bool IsFound() = 0;
    // Empty before the first SetExpression.
    virtual std::shared_ptr<ISearchTermMgr> GetSearchTermProvider() = 0;
    virtual bool HasPhrase() = 0;
    virtual bool IsEmpty() = 0;
    // Empty when there is none.
    virtual std::shared_ptr<IExpressionEngine> GetEngine() = 0;
    // Puts the engine in front of the current one, which is saved (one level only); returns it.
    virtual std::shared_ptr<IExpressionEngine> PushEngine(const std::shared_ptr<IExpressionEngine>& engine) = 0;
    // Undoes the last PushEngine and returns the engine it had put in front; empty when none.
    virtual std::shared_ptr<IExpressionEngine> PopEngine() = 0;
    // MatchLine, then ShouldContinue, in one call, as a host's searcher asks them of every line:
    // *more (may be null) becomes what ShouldContinue answers after the line; a failure leaves it.
    // Not pure, so that a host's own matcher needs nothing new; the library's answers in one step.
    virtual HRESULT MatchLineAndContinue(const std::shared_ptr<ISearchLine>& line, bool* more)
    {
        const HRESULT hr = MatchLine(line);
        if (more && SUCCEEDED(hr))
            *more = ShouldContinue();
        return hr;
    }
};

}  // namespace INTERNAL_IFC

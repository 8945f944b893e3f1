#pragma once
// Expression engines: one compiled search expression, asked line by line whether a line matches.
//
// Ownership: engines travel as std::shared_ptr; the host owns what it receives. An engine keeps its
// own copy of the expression text and shares its compiled form with its clones. The term provider
// given to SetExpression is borrowed for that call only.
//
// Threads: one engine serves one thread at a time and takes no lock. Clones share only read-only
// compiled state, so clones may run on different threads.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/SearchLine.h"
#include "wordmill/SearchTerms.h"

namespace INTERNAL_IFC {

class ILineList;

// Success: the line matched (or, from an engine that decides over the whole file, was taken).
inline constexpr HRESULT SEARCH_S_MATCH = MakeHResult(0x00040301);
// A regular expression was rejected when it was compiled; the error text holds the reason.
inline constexpr HRESULT SEARCH_E_BAD_REGEX = MakeHResult(0x80040301);

class IExpressionEngine {
public:
    virtual ~IExpressionEngine() = default;
    // Stores and compiles the expression. errorText may be null and receives the reason of a
    // failure; terms must not be null. The reserved value is not used.
    virtual HRESULT SetExpression(const CStringW& expression, bool caseSensitive, int reserved, CStringW* errorText,
                                  ISearchTermProvider* terms) = 0;
    // SEARCH_S_MATCH, S_OK for no match, E_FAIL for a line in a code page the engine does not
    // handle, another negative value on failure. Hits are recorded only on lines that collect them.
    virtual HRESULT MatchLine(const std::shared_ptr<ISearchLine>& line) = 0;
    // The text last given to SetExpression.
    virtual CStringW GetExpression() = 0;
    // A new engine of the same kind with the same compiled expression and no per-file state.
    virtual HRESULT Clone(std::shared_ptr<IExpressionEngine>* out) = 0;
    // A match of the expression may contain a blank.
    virtual bool HasPhrase() = 0;
};

// The side of an engine that decides over a whole file; reached by a dynamic cast.
class ITrackFileExprEngine {
public:
    virtual ~ITrackFileExprEngine() = default;
    // The lines seen so far in this file satisfy the expression.
    virtual bool IsFileMatched() = 0;
    // Called before the first line of the next file.
    virtual void ResetFile() = 0;
    // Called after the last line of a file with its number; every line still held is decided.
    virtual void FinishFile(int lastLineNumber) = 0;
    // For an engine that tracks which terms took part in the file's match: removes, through the
    // receiver, the hits of the terms that did not.
    virtual void ReportMatchedTerms(ILineList* receiver) = 0;
};

}  // namespace INTERNAL_IFC

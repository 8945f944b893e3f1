#pragma once
// The line-range condition of a term: the term is tested only on lines whose numbers lie in the range,
// and once the search has passed the range's end the term stops taking part. Written after the
// line-range keyword as a colon, a first line and optionally "-" or "+" with or without a last line:
// ":N" is line N alone, ":N-M" (or ":N+M") lines N to M, ":N-" (or ":N+") line N and every later one.
//
// Threads: a filter does not change after it is filled; any thread may ask it.
//
// The order of the operations in the interface is fixed (it is the virtual table's order).

#include "Wordmill/frame/ErrorCodes.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace INTERNAL_IFC {

class ISearchLine;

class IModifierFilter {
public:
    virtual ~IModifierFilter() = default;
    // Whether the line passes; *continueSearch becomes false once no later line can pass.
    virtual bool Accept(ISearchLine* line, bool* continueSearch) = 0;
    // The condition as written after the keyword, without the colon.
    virtual CStringW ToString() = 0;
};

}  // namespace INTERNAL_IFC

class CSearchLineFilter final : public INTERNAL_IFC::IModifierFilter {
public:
    static constexpr LONGLONG kUnset = -1;
    // The last line of a range without an end.
    static constexpr LONGLONG kNoEnd = -1;

    bool Accept(INTERNAL_IFC::ISearchLine* line, bool* continueSearch) override;
    CStringW ToString() override;

    LONGLONG GetFirstLine() const { return firstLine_; }
    LONGLONG GetLastLine() const { return lastLine_; }
    void SetRange(LONGLONG firstLine, LONGLONG lastLine)
    {
        firstLine_ = firstLine;
        lastLine_ = lastLine;
    }

private:
    LONGLONG firstLine_ = kUnset;
    LONGLONG lastLine_ = kUnset;
};

// Fills the filter from the first range found anywhere in the text (for instance right after the
// keyword word). kInvalidLineRange when the text holds none; a boundary: failures are reported to the
// host's log. Numbers too large for 64 bits saturate.
HRESULT ParseLineRange(CSearchLineFilter* filter, const CStringW& text);

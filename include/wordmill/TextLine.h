#pragma once
// Text lines: one line of a file as the host shows it among the found lines, with its numbers and
// hits, its text cut down to a maximum length around the hits; and the host's display limits.
//
// Ownership: text lines travel as std::shared_ptr, usually held by a line list. A line owns its
// hit-list manager; lines without hits share one empty manager.
//
// Threads: a text line takes no lock. It is read and changed under the lock of the line list that
// holds it. Apart from its flag it changes only when limits are applied, and line lists apply limits
// to clones, never to a line another holder may be reading.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>
#include <string_view>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/Hits.h"

// The pseudo line that offers the file's name as its first line; not part of the file's text.
inline constexpr int kFileNameLineNumber = -99;
// A line number or alternate line number that was never given.
inline constexpr int kNoLineNumber = -1;
// A maximum line length that keeps the whole text.
inline constexpr int kNoLengthLimit = -1;

// Display limits; implemented by the host, only called here.
class ILineLimits {
public:
    virtual ~ILineLimits() = default;
    // The most lines one list may keep.
    virtual int GetMaxLines() = 0;
    // The longest text one line may keep, in characters; 1 or more.
    virtual int GetMaxLineLength() = 0;
    // Lines before and after a found line are not shown.
    virtual bool IsSurroundingHidden() = 0;
};

// Decides whether display limits apply to the owner of a line list; implemented by the host.
class ILineLimitScope {
public:
    static constexpr int kLookupFlags = 0;  // what the line model passes to Lookup

    virtual ~ILineLimitScope() = default;
    // Not empty when the limits apply to the owner (IParentMutex::GetOwner of the list).
    virtual std::shared_ptr<void> Lookup(const std::shared_ptr<void>& owner, int flags) = 0;
};

namespace INTERNAL_IFC {

class ITextLineSurrounding;

class ITextLine {
public:
    virtual ~ITextLine() = default;
    virtual CStringW GetText() = 0;
    // kFileNameLineNumber for the file-name line.
    virtual int GetLineNumber() = 0;
    // The second number the source gave the line; kNoLineNumber when none.
    virtual int GetAltLineNumber() = 0;
    // Where the text starts within its source line: the length of the earlier pieces of a long line
    // that the source delivered in pieces under one number; else 0.
    virtual int GetColumnOffset() = 0;
    // Shared with the line; the shared empty manager when the line has no hits.
    virtual std::shared_ptr<ITextLineHitListMgr> GetHitListMgr() = 0;
    // A mark of the host's; false when made.
    virtual bool IsFlagged() = 0;
    virtual void SetFlagged(bool flagged) = 0;
    virtual LONGLONG GetMemoryUsage() = 0;
    // Shortens the text to the limits' maximum line length around its hits; always S_OK. The hits are
    // the line's own afterwards: hits shared with other lines are not moved.
    virtual HRESULT ApplyLimits(ILineLimits* limits, ILineLimitScope* scope) = 0;
    // The text is longer than the limits' maximum line length.
    virtual bool ExceedsLimits(ILineLimits* limits, ILineLimitScope* scope) = 0;
    // Same numbers, text, flag and column offset; a new manager holding the same hits.
    virtual std::shared_ptr<ITextLine> Clone() = 0;
    virtual bool IsFileNameLine() = 0;
    // The lines before and after a found line; null for a plain line. Borrowed from this line.
    virtual ITextLineSurrounding* GetSurrounding() = 0;
    // GetText without the copy: borrowed from this line, valid while the line lives and its limits are
    // not applied.
    virtual std::u16string_view BorrowText() = 0;
};

}  // namespace INTERNAL_IFC

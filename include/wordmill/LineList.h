#pragma once
// Line lists: the display lines that a search found in one file, in the order they were added, with
// the file-name pseudo line held apart; and the parent through which a list locks.
//
// Ownership: the host makes a list per file and owns it; the list owns its lines (shared with
// whoever reads them). A parent is borrowed: it must outlive the list or be removed first.
//
// Threads: the text object fills a list while the host reads it from other threads. The operations
// marked "locks" take the parent's lock (IParentMutex::Lock) for their whole run; a list without a
// parent takes none. IsAccepting reads an atomic flag. The other operations take no lock: their
// callers guard them or hold the list alone.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>
#include <vector>

#include "platform/WinTypes.h"
#include "wordmill/TextLine.h"

namespace INTERNAL_IFC {

// The lock holder and owner of a line list; usually the host object that owns the list and guards
// its other data with the same lock. The pointed-to types are the host's.
class IParentMutex {
public:
    virtual ~IParentMutex() = default;
    // The lock is held while the result (or a copy of it) lives; empty means no lock.
    virtual std::shared_ptr<void> Lock() = 0;
    // Empty when there is no owner.
    virtual std::shared_ptr<void> GetOwner() = 0;
};

class ILineList {
public:
    virtual ~ILineList() = default;
    // Locks. The file-name line replaces the held one; any other line is appended while the list
    // accepts and is below its limit, after its lines before (and the last line's lines after) lose
    // what the two share. A line at the limit is dropped and the list stops accepting. Always S_OK.
    virtual HRESULT AddLine(const std::shared_ptr<ITextLine>& line) = 0;
    // Locks. The file-name line is not counted.
    virtual int GetCount() = 0;
    // Locks. Empty when the index is out of range.
    virtual std::shared_ptr<ITextLine> GetAt(int index) = 0;
    // Locks. A new list (limit 100, no parent) of the lines with that number.
    virtual std::shared_ptr<ILineList> FindLinesByNumber(int lineNumber) = 0;
    // Locks. Removes every line but the file-name line; accepting again when the limit allows.
    virtual void Clear(bool releaseMemory) = 0;
    // Locks. The hits as the host counts them, a multi-line match counting once across lines.
    virtual int GetHitCount() = 0;
    // Locks. Lines are compared by identity; -1 when absent.
    virtual int IndexOf(const std::shared_ptr<ITextLine>& line) = 0;
    // Locks.
    virtual bool Contains(const std::shared_ptr<ITextLine>& line) = 0;
    // Locks.
    virtual bool ContainsLineNumber(int lineNumber) = 0;
    // No lock: the list still takes lines.
    virtual bool IsAccepting() = 0;
    // Locks. Empty when the line is the last or not in the list.
    virtual std::shared_ptr<ITextLine> GetNext(const std::shared_ptr<ITextLine>& line) = 0;
    // Locks. Empty when the line is the first or not in the list.
    virtual std::shared_ptr<ITextLine> GetPrev(const std::shared_ptr<ITextLine>& line) = 0;
    // Locks.
    virtual std::shared_ptr<ITextLine> GetFirst() = 0;
    // Locks.
    virtual std::shared_ptr<ITextLine> GetLast() = 0;
    // Locks. Bytes held by the lines, cached until the lines change; the file-name line not counted.
    virtual LONGLONG GetMemoryUsage() = 0;
    // No lock. Cuts the list to the limits' maximum line count and replaces each line that is too long
    // by a shortened clone; E_FAIL, changing nothing, when the scope does not cover the owner.
    virtual HRESULT ApplyLimits(ILineLimits* limits, ILineLimitScope* scope) = 0;
    // No lock. False when the scope does not cover the owner.
    virtual bool ExceedsLimits(ILineLimits* limits, ILineLimitScope* scope) = 0;
    // No lock. Null removes the parent.
    virtual void SetParentMutex(IParentMutex* parent) = 0;
    // No lock. Clones of the lines; the same limit, flag and parent.
    virtual std::shared_ptr<ILineList> Clone() = 0;
    // Locks.
    virtual std::shared_ptr<ITextLine> GetFileNameLine() = 0;
    // Locks. A line or a file-name line.
    virtual bool HasLines() = 0;
    // No lock.
    virtual void RemoveLinesAtOrBefore(int lineNumber) = 0;
    // No lock.
    virtual void RemoveLinesAtOrAfter(int lineNumber) = 0;
    // Locks. Keeps only confirmed hits and removes the lines left without any; true when a line was
    // removed. The file-name line is not touched.
    virtual bool KeepStatus2Hits() = 0;
    // Locks. The same with the hits of the terms.
    virtual bool RemoveHitsOfTerms(const std::vector<int>& termIndexes) = 0;
};

}  // namespace INTERNAL_IFC

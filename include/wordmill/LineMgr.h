#pragma once
// The line manager, which turns the search lines of one file into the display lines of a line list:
// each found line with up to N lines before and M lines after it; and the surrounding view of such a
// display line.
//
// Ownership: the manager borrows its target list, which must outlive it. It holds each found search
// line (not a copy) until the line is completed: after M further lines, and a pending line (or one
// found after it) only once its match state is decided. The caller must not refill that line object
// before then. Lines before and after are lists of their own, shared only with the display line that
// carries them.
//
// Threads: a manager serves the one thread that searches the file and takes no lock; the target
// list takes its own lock when a line is added, so the host may read it meanwhile. A surrounding
// line is guarded like any text line, by the lock of the list that holds it.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "wordmill/LineList.h"
#include "wordmill/SearchLine.h"
#include "wordmill/TextLine.h"

namespace INTERNAL_IFC {

// The lines around a found line, and three flags kept for the host.
class ITextLineSurrounding {
public:
    virtual ~ITextLineSurrounding() = default;
    virtual std::shared_ptr<ILineList> GetLinesBefore() = 0;
    virtual std::shared_ptr<ILineList> GetLinesAfter() = 0;
    // Also records that the first flag was set.
    virtual void SetFirstFlag(bool value) = 0;
    virtual bool GetFirstFlag() = 0;
    virtual bool HasFirstFlag() = 0;
    virtual void SetSecondFlag(bool value) = 0;
    virtual bool GetSecondFlag() = 0;
};

class ILineMgr {
public:
    virtual ~ILineMgr() = default;
    // Pushes a new line with that number and text; the second argument is not used.
    virtual void AddLine(int lineNumber, int ignored, const CStringW& text) = 0;
    // Records a found line; call it before pushing the same line. The file-name line goes to the list
    // at once.
    virtual void AddFoundLine(const std::shared_ptr<ISearchLine>& line, int columnOffset) = 0;
    // Completes what was found and decided, with the lines after it has so far, and readies the
    // manager for the next file.
    virtual void Flush() = 0;
};

}  // namespace INTERNAL_IFC

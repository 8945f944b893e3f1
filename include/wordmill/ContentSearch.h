#pragma once
// What the text object asks of the host while it searches one item's contents
// (ITextLibData::SearchContents, SearchString, SearchTextStream): the line options and the searcher,
// which holds the host's matcher and answers for each line whether it matched.
//
// Ownership: both are the host's; the text object borrows them for one call and keeps nothing.
//
// Threads: the text object calls them on the thread that called it. IsStopped, and IsCancelled of the
// searcher's IRunningStatus side, may be answered for a stop asked from another thread.
//
// A searcher may also offer INTERNAL_IFC::IRunningStatus (reached by a dynamic cast): it is then the
// cancellation source handed to the interpreter for the call.
//
// The operations with a body give the answer of a host that has no wish of its own; a host overrides
// those it has one for.
//
// The order of the operations in each interface is fixed (it is the virtual table's order).

#include <memory>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "wordmill/TextLine.h"

namespace INTERNAL_IFC {

class IContainerItem;
class ILineList;
class IPatternMatcher;
class ISearchLine;

// The value of IContentSearcher::SetFileState for a file found to be binary.
inline constexpr int kFileStateBinary = 2;

class ISearchContentOptions {
public:
    virtual ~ISearchContentOptions() = default;
    // Lines kept before and after every found line.
    virtual int GetLinesBefore() { return 0; }
    virtual int GetLinesAfter() { return 0; }
    // The longest text of a collected line; kNoLengthLimit keeps every character.
    virtual int GetMaxLineLength() { return kNoLengthLimit; }
    // Not zero: the whole text of an item is not gathered, even for an interpreter that asks for it.
    virtual int IsTextKeepingOff() { return 0; }
};

class IContentSearcher {
public:
    virtual ~IContentSearcher() = default;
    // S_OK: the line is taken as a match; a positive value: no match; negative: a failure, which ends
    // the search of the item.
    virtual HRESULT MatchLine(const CStringW& path, const std::shared_ptr<ISearchLine>& line) = 0;
    // Something matched in this item so far; with WantsDefaultPass it decides an extra default pass.
    virtual bool HasMatch() { return IsFileMatched(); }
    // The item satisfies the search so far.
    virtual bool IsFileMatched() = 0;
    // Called once before each interpreter of the item is opened.
    virtual void BeginFile() = 0;
    // Called once after the last line with its number (-1 when no line was read), also when the
    // reading failed (BeginFile and EndFile come in pairs).
    virtual void EndFile(int lastLineNumber) = 0;
    // Called with the target list when a matched item was read in full.
    virtual void FinishLines(ILineList* lines) = 0;
    // False: the lines after the current one are read only as lines after, not matched.
    virtual bool WantsMoreLines() = 0;
    // True: after a registered interpreter succeeded without a match, the default one reads the item.
    virtual bool WantsDefaultPass() { return false; }
    // True: the default interpreter does not test for binary files.
    virtual bool SkipBinaryCheck() { return false; }
    // True: after a registered interpreter failed, the next registered one is tried.
    virtual bool TryAllCandidates() { return true; }
    // The text of a file-name line offered first in a search of a text; empty for none.
    virtual CStringW GetNameLineForPath(const CStringW& /*path*/) { return {}; }
    // The same for an item.
    virtual CStringW GetNameLine(const std::shared_ptr<IContainerItem>& /*item*/) { return {}; }
    // The search was stopped: every loop ends at its next turn.
    virtual bool IsStopped() { return false; }
    // True: no notification is added for a failed, partly read or stopped item.
    virtual bool IsQuiet() { return false; }
    // kFileStateBinary when the file was found to be binary.
    virtual void SetFileState(int /*state*/) {}
    // True: an item whose long lines were delivered in pieces gets a notification.
    virtual bool ReportsWrappedLines() { return false; }
    // The matcher whose answer MatchLine gives for every line, exactly as
    // IPatternMatcher::MatchLineAndContinue gives it, with WantsMoreLines answering what that call said
    // of going on, and nothing else done; borrowed for the item. Null: every line is handed to
    // MatchLine. A searcher that names its matcher lets the text object leave out lines that the
    // matcher says could not match.
    virtual IPatternMatcher* BorrowLineMatcher() { return nullptr; }
};

}  // namespace INTERNAL_IFC

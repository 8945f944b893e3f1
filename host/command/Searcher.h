#pragma once
// The host's side of one content search: the searcher, over the thread's own clone of the pattern
// matcher, and the line options. Each thread has its own of both. What the searcher does not override
// is the library's neutral answer: no file-name line, every registered interpreter tried, no extra
// default pass, every notification given.

#include <atomic>
#include <memory>

#include "wordmill/ContentSearch.h"
#include "wordmill/PatternMatcher.h"
#include "wordmill/Progress.h"

class CSearcher final : public INTERNAL_IFC::IContentSearcher, public INTERNAL_IFC::IRunningStatus {
public:
    // stop is shared by every thread and may be set from any of them or from a signal.
    CSearcher(std::shared_ptr<INTERNAL_IFC::IPatternMatcher> matcher, bool skipBinaryCheck,
              const std::atomic<bool>& stop);

    HRESULT MatchLine(const CStringW& path, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override;
    bool IsFileMatched() override { return matcher_->IsFileMatched(); }
    void BeginFile() override;
    void EndFile(int lastLineNumber) override { matcher_->FinishFile(lastLineNumber); }
    void FinishLines(INTERNAL_IFC::ILineList* lines) override { matcher_->ReportMatchedTerms(lines); }
    // What the matcher answered with the last line, or at the file's start.
    bool WantsMoreLines() override { return more_; }
    bool SkipBinaryCheck() override { return skipBinaryCheck_; }
    bool IsStopped() override { return stop_.load(std::memory_order_relaxed); }
    void SetFileState(int state) override { binary_ = state == INTERNAL_IFC::kFileStateBinary; }
    bool IsCancelled() override { return IsStopped(); }
    // MatchLine is the matcher's verdict alone.
    INTERNAL_IFC::IPatternMatcher* BorrowLineMatcher() override { return matcher_.get(); }

    // The file last read matched, and was not found to be binary.
    bool Matched() { return !binary_ && matcher_->IsFileMatched(); }

private:
    std::shared_ptr<INTERNAL_IFC::IPatternMatcher> matcher_;
    bool skipBinaryCheck_;
    const std::atomic<bool>& stop_;
    bool binary_ = false;
    bool more_ = true;
};

class COptions final : public INTERNAL_IFC::ISearchContentOptions {
public:
    COptions(int linesBefore, int linesAfter) : linesBefore_(linesBefore), linesAfter_(linesAfter) {}
    int GetLinesBefore() override { return linesBefore_; }
    int GetLinesAfter() override { return linesAfter_; }
    int GetMaxLineLength() override;
    // The command never shows a whole text.
    int IsTextKeepingOff() override { return kTextKeepingOff; }

private:
    static constexpr int kTextKeepingOff = 1;

    int linesBefore_;
    int linesAfter_;
};

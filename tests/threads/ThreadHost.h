#pragma once
// The host's side of a search on many threads: a lock for each file's found lines, the result items,
// and a searcher over a thread's own clone of the matcher that another thread can cancel.

#include <atomic>
#include <latch>
#include <memory>
#include <mutex>

#include "wordmill/ContainerItem.h"
#include "wordmill/ContentSearch.h"
#include "wordmill/LineList.h"
#include "wordmill/PatternMatcher.h"
#include "wordmill/Progress.h"
#include "wordmill/SearchContentStats.h"
#include "wordmill/Wordmill.h"

namespace threads_test {

// The found lines of one file and the host's lock over them. The list locks through it while the search
// fills it; the host holds the same lock to read what the list's own operations do not guard (the lines
// before and after a found line). Recursive, as the host calls the list while holding it.
class CLockedLines final : public INTERNAL_IFC::IParentMutex {
public:
    explicit CLockedLines(int maxLines) : lines_(WORDMILL::CreateLinelist(maxLines)) { lines_->SetParentMutex(this); }
    ~CLockedLines() override { lines_->SetParentMutex(nullptr); }
    CLockedLines(const CLockedLines&) = delete;
    CLockedLines& operator=(const CLockedLines&) = delete;

    std::shared_ptr<void> Lock() override
    {
        mutex_.lock();
        return std::shared_ptr<void>(&mutex_, [](std::recursive_mutex* mutex) { mutex->unlock(); });
    }
    std::shared_ptr<void> GetOwner() override { return nullptr; }

    const std::shared_ptr<INTERNAL_IFC::ILineList>& Lines() const { return lines_; }

private:
    std::recursive_mutex mutex_;
    std::shared_ptr<INTERNAL_IFC::ILineList> lines_;
};

class CFolder final : public INTERNAL_IFC::IContainerParent {
public:
    explicit CFolder(CStringW folder) : folder_(std::move(folder)) {}
    void GetPath(CStringW* path) override { *path = folder_; }
    void GetFolder(CStringW* folder) override { *folder = folder_ + u"\\"; }

private:
    CStringW folder_;
};

// A searched file. Its statistics are set once, before the item reaches the result list; from then on it
// does not change.
class CFoundFile final : public INTERNAL_IFC::IContainerItem,
                         public INTERNAL_IFC::IContainerItemAttributes,
                         public INTERNAL_IFC::IContainerFile {
public:
    CFoundFile(std::shared_ptr<CFolder> folder, CStringW name, std::int64_t size, std::shared_ptr<CLockedLines> lines)
        : folder_(std::move(folder)), name_(std::move(name)), size_(size), lines_(std::move(lines))
    {
    }

    std::int64_t GetTotal64() override { return size_; }
    std::shared_ptr<INTERNAL_IFC::IContainerParent> GetParent() override { return folder_; }

    void GetName(CStringW* name) override { *name = name_; }
    std::int64_t GetSize() override { return size_; }
    FILETIME GetModifiedTime() override { return {}; }
    FILETIME GetCreatedTime() override { return {}; }
    FILETIME GetLastAccessTime() override { return {}; }
    bool IsFolder() override { return false; }
    int GetKind() override { return kFileKind; }
    void GetDisplayName(CStringW* name) override { *name = name_; }
    void GetLocationSuffix(CStringW* suffix) override { suffix->Empty(); }

    bool HasHitData() override { return lines_->Lines()->GetCount() > 0; }
    void GetHitData(std::shared_ptr<INTERNAL_IFC::ILineList>* lines) override { *lines = lines_->Lines(); }
    void GetContentStats(std::shared_ptr<INTERNAL_IFC::ISearchContentStats>* stats) override { *stats = stats_; }
    HRESULT Process(int, INTERNAL_IFC::IFileProcessContext*) override { return S_OK; }

    void SetStats(std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats) { stats_ = std::move(stats); }
    const std::shared_ptr<CLockedLines>& Lines() const { return lines_; }

private:
    static constexpr int kFileKind = 0;

    std::shared_ptr<CFolder> folder_;
    CStringW name_;
    std::int64_t size_;
    std::shared_ptr<CLockedLines> lines_;
    std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats_;
};

// Where a search waits to be cancelled: the searching thread arrives at that line, another thread
// cancels it and lets it go on, so that the cancellation always falls in the middle of a file.
struct CancelPoint {
    int line = 0;
    std::latch reached{1};
    std::latch cancelled{1};
};

// The content searcher of one thread; also its cancellation source, asked from other threads.
class CThreadSearcher final : public INTERNAL_IFC::IContentSearcher, public INTERNAL_IFC::IRunningStatus {
public:
    CThreadSearcher(std::shared_ptr<INTERNAL_IFC::IPatternMatcher> matcher, CancelPoint* cancelPoint)
        : matcher_(std::move(matcher)), cancelPoint_(cancelPoint)
    {
    }

    HRESULT MatchLine(const CStringW&, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        if (cancelPoint_ && ++lines_ == cancelPoint_->line) {
            cancelPoint_->reached.count_down();
            cancelPoint_->cancelled.wait();
        }
        return matcher_->MatchLine(line);
    }
    bool IsFileMatched() override { return matcher_->IsFileMatched(); }
    void BeginFile() override { matcher_->ResetFile(); }
    void EndFile(int lastLineNumber) override { matcher_->FinishFile(lastLineNumber); }
    void FinishLines(INTERNAL_IFC::ILineList* lines) override { matcher_->ReportMatchedTerms(lines); }
    bool WantsMoreLines() override { return matcher_->ShouldContinue(); }
    bool IsStopped() override { return cancelled_.load(); }
    bool IsCancelled() override { return IsStopped(); }

    void Cancel() { cancelled_.store(true); }

private:
    std::shared_ptr<INTERNAL_IFC::IPatternMatcher> matcher_;
    CancelPoint* cancelPoint_;
    int lines_ = 0;
    std::atomic<bool> cancelled_{false};
};

// One line before and one after every found line, so that neighbouring found lines share theirs.
class CLineOptions final : public INTERNAL_IFC::ISearchContentOptions {
public:
    int GetLinesBefore() override { return kSurroundingLines; }
    int GetLinesAfter() override { return kSurroundingLines; }

private:
    static constexpr int kSurroundingLines = 1;
};

}  // namespace threads_test

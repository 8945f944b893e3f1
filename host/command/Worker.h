#pragma once
// One worker thread's share of the search: its own text object, its own clones of the matchers, and
// what it reports for every file it takes from the queue.

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "CommandLine.h"
#include "Format.h"
#include "JobQueue.h"
#include "LibraryErrors.h"
#include "Output.h"
#include "PlugInRecords.h"
#include "Searcher.h"
#include "wordmill/PatternMatcher.h"
#include "wordmill/ResultList.h"
#include "wordmill/TextLibData.h"

// What every worker shares.
struct CSearchRun {
    const CommandLine& line;
    const CFormat& format;
    COutput& output;
    const std::atomic<bool>& stop;
    // Set with --sort: found files wait here, in order, until the walk is done.
    std::shared_ptr<INTERNAL_RESULT_LIST::IResultList> results;
    std::atomic<int> matched{0};
    std::atomic<int> errors{0};
    // The library's messages already shown: each is told once, whichever thread meets it.
    std::mutex toldMutex{};
    std::set<std::string> told{};
};

class CWorker final {
public:
    // Empty, with the reason in *error, when the library cannot make what a worker needs or refuses a
    // plug-in record. nameMatcher may be empty: no --name.
    static std::unique_ptr<CWorker> Make(CSearchRun& run, const CPlugInRecords& plugIns,
                                         INTERNAL_IFC::IPatternMatcher& matcher,
                                         INTERNAL_IFC::IPatternMatcher* nameMatcher, std::string* error);

    // Searches the queue's files until it is closed and empty, or the search is stopped.
    void Run(CJobQueue& queue);

private:
    CWorker(CSearchRun& run, std::shared_ptr<INTERNAL_IFC::ITextLibData> text,
            std::shared_ptr<INTERNAL_IFC::IPatternMatcher> matcher);

    // Takes the job's Windows path for the library's call.
    void Search(FileJob& job);
    bool NameMatches(const FileJob& job);
    // The item was read, though not as configured: a registered reader failed and another took over.
    // A message of the library (a plug-in it gives up on) is told once for the whole search; any other
    // failure with the item's path.
    void TellFallback(const FileJob& job, const CErrorCapture& logged);
    std::string FailureReason(const FileJob& job, const CErrorCapture& logged,
                              INTERNAL_IFC::ISearchContentStats* stats) const;

    CSearchRun& run_;
    std::shared_ptr<INTERNAL_IFC::ITextLibData> text_;
    CSearcher searcher_;
    COptions options_;
    bool readAll_;
    // With --name: a text object and a searcher of their own, so that the name never disturbs the
    // content search's lines.
    std::shared_ptr<INTERNAL_IFC::ITextLibData> nameText_;
    std::unique_ptr<CSearcher> nameSearcher_;
    COptions nameOptions_{0, 0};
};

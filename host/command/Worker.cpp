/*
 * Takes batches of file jobs from the queue and, for each job, settles its paths, tests its name,
 * has the library search its contents, and reports the outcome. A match is printed at once or, in
 * a sorted search, kept with its printed text in the shared result list. The text objects and
 * searchers belong to one worker alone, while everything reached through run_ is shared: the
 * counters are atomic and the set of told messages has a mutex. Make does the steps that can fail,
 * so a worker that exists is ready for Run.
 */
#include "Worker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostItem.h"
#include "LibraryErrors.h"
#include "Text.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/Wordmill.h"

namespace {

using namespace INTERNAL_IFC;

// The text objects' configuration: CR, LF and CR LF each end a line; all eight bits count; a line
// longer than this is searched in pieces; a file another program is writing is still read; one line
// cutter per character width serves every file of a thread.
constexpr int kLineEndOptions = 7;
constexpr bool kSevenBit = false;
// 1,048,576; the limit on found lines below has the same value but is separate.
constexpr int kMaxLineLength = 1 << 20;
constexpr bool kShareWriters = true;
constexpr bool kShareLineCutters = true;
// The most found lines kept for one file.
constexpr int kMaxLinesPerFile = 1 << 20;
constexpr char kCannotMakeWorker[] = "the library cannot make a search thread";

}  // namespace

std::unique_ptr<CWorker> CWorker::Make(CSearchRun& run, const CPlugInRecords& plugIns, IPatternMatcher& matcher,
                                       IPatternMatcher* nameMatcher, std::string* error)
{
    // A success code with an empty pointer counts as failure too, so a text object can be used
    // without a further check.
    const auto makeText = [&](std::shared_ptr<ITextLibData>* text) {
        return SUCCEEDED(WORDMILL::InitTextLibData(text, kLineEndOptions, kSevenBit, kMaxLineLength, kShareWriters,
                                                   kShareLineCutters)) &&
               *text;
    };
    std::shared_ptr<ITextLibData> text;
    std::shared_ptr<IPatternMatcher> clone;
    if (!makeText(&text) || FAILED(matcher.Clone(&clone)) || !clone) {
        *error = kCannotMakeWorker;
        return nullptr;
    }
    // Plug-ins and hash types go to the content text only; the text object for names gets neither.
    if (!plugIns.RegisterWith(*text, error))
        return nullptr;
    if (run.line.hashKinds != 0)
        text->SetHashTypes(run.line.hashKinds);
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<CWorker> worker(new CWorker(run, std::move(text), std::move(clone)));
    if (nameMatcher) {
        std::shared_ptr<IPatternMatcher> nameClone;
        if (!makeText(&worker->nameText_) || FAILED(nameMatcher->Clone(&nameClone)) || !nameClone) {
            *error = kCannotMakeWorker;
            return nullptr;
        }
        worker->nameSearcher_ = std::make_unique<CSearcher>(std::move(nameClone), true, run.stop);
    }
    return worker;
}

// When only file names are wanted, no lines are shown: the context counts become 0 and readAll_ is
// false.
CWorker::CWorker(CSearchRun& run, std::shared_ptr<ITextLibData> text, std::shared_ptr<IPatternMatcher> matcher)
    : run_(run),
      text_(std::move(text)),
      searcher_(std::move(matcher), run.line.binary, run.stop),
      options_(run.line.filesWithMatches ? 0 : run.line.linesBefore,
               run.line.filesWithMatches ? 0 : run.line.linesAfter),
      readAll_(!run.line.filesWithMatches)
{
}

void CWorker::Run(CJobQueue& queue)
{
    // A sorted search compares the facts as they were before the file was read (its access time
    // among them); an unsorted one reads them only should the library ask.
    const bool factsFirst = run_.results != nullptr;
    std::vector<FileJob> jobs;
    size_t next = 0;
    while (!run_.stop) {
        // Pop is called only when the batch is used up. Stop is checked before each job, so the
        // rest of a batch is dropped once it is set.
        if (next == jobs.size()) {
            if (!queue.Pop(&jobs))
                break;
            next = 0;
        }
        FileJob& job = jobs[next++];
        std::string reason;
        // After this the job is no longer pending, and CompleteFileJob lets it through without
        // reading its status. A sorted search skips this step and has the status read there.
        if (!factsFirst)
            NameFileJob(&job);
        if (CompleteFileJob(&job, &reason)) {
            Search(job);
        } else if (!reason.empty()) {
            ++run_.errors;
            run_.output.Error(job.display + ": " + reason);
        }
    }
}

bool CWorker::NameMatches(const FileJob& job)
{
    if (!nameSearcher_)
        return true;
    const CStringW name(ShownName(job));
    return SUCCEEDED(nameText_->SearchString(&nameOptions_, nameSearcher_.get(), name, name, nullptr, nullptr)) &&
           nameSearcher_->Matched();
}

void CWorker::Search(FileJob& job)
{
    if (!NameMatches(job))
        return;
    // The folder and names are moved out of the job here, and its Windows path below. The display
    // path must stay, as every message and the printed result use it.
    const auto item = job.factsDeferred ? std::make_shared<CFileItem>(std::move(job.folder), std::move(job.facts.name),
                                                                      ReadFileFacts, job.display)
                                        : std::make_shared<CFileItem>(std::move(job.folder), std::move(job.facts));
    const auto lines = WORDMILL::CreateLinelist(kMaxLinesPerFile);
    std::shared_ptr<ISearchContentStats> stats;
    // Has to exist before the search starts, as what the library logs during it is asked for
    // afterwards.
    const CErrorCapture capture;
    text_->SearchContents(&options_, &searcher_, item, CStringW(std::move(job.windowsPath)), readAll_, lines.get(),
                          &stats);
    // A search broken off by stop may be incomplete, so neither its matches nor its errors are
    // reported.
    if (run_.stop)
        return;
    // Deferred facts mean that no status was read before the search, so a file that vanished after
    // the walk shows up here first and is passed over silently.
    if (!stats || stats->HasErrorNotification()) {
        if (job.factsDeferred && FileWentAway(job.display))
            return;
        ++run_.errors;
        run_.output.Error(job.display + ": " + FailureReason(job, capture, stats.get()));
        return;
    }
    // Comes before the match test, so a fallback is told for files without a match as well.
    TellFallback(job, capture);
    if (!searcher_.Matched())
        return;
    ++run_.matched;
    // Reaching the limit counts as an error, yet the lines kept so far are still printed below.
    if (!lines->IsAccepting()) {
        ++run_.errors;
        run_.output.Error(job.display + ": more than " + std::to_string(kMaxLinesPerFile) +
                          " lines matched; the rest are not shown");
    }
    // A file can match with no lines to show; its path is then printed alone.
    std::string printed = run_.line.filesWithMatches || lines->GetCount() == 0 ? run_.format.Path(job.display)
                                                                               : run_.format.Lines(job.display, *lines);
    if (run_.results) {
        item->Keep(lines, stats, std::move(printed));
        run_.results->Add(item);
    } else {
        run_.output.Write(printed);
    }
}

void CWorker::TellFallback(const FileJob& job, const CErrorCapture& logged)
{
    if (!logged.Any())
        return;
    // With no library message to tell once, the reason is reported for this file and counted each
    // time.
    if (logged.Messages().empty()) {
        ++run_.errors;
        run_.output.Error(job.display + ": " + logged.Reason());
        return;
    }
    for (const std::string& message : logged.Messages()) {
        {
            // The lock covers only the insert, whose result shows whether this thread is the first
            // with the message; writing the output does not hold up other threads here.
            const std::lock_guard lock(run_.toldMutex);
            if (!run_.told.insert(message).second)
                continue;
        }
        ++run_.errors;
        run_.output.Error(message);
    }
}

// The system's own reason when the file cannot be opened at all (gone, not permitted); else what the
// library logged first, else its notification.
std::string CWorker::FailureReason(const FileJob& job, const CErrorCapture& logged, ISearchContentStats* stats) const
{
    // Opened only to learn whether it can be; O_NONBLOCK avoids waiting if a pipe now stands at
    // the path.
    const int fd = open(job.display.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    close(fd);
    if (logged.Any())
        return logged.Reason();
    const auto notification = stats ? stats->GetNotification() : nullptr;
    return notification ? PlainLine(notification->GetMessage().view()) : "the file could not be searched";
}

/*
 * Runs one search from the parsed command line to the exit status. RunSearch first builds all that
 * can fail: settings, plug-in records, matchers, workers and path policy. Only then does it start
 * the threads. This thread walks the paths and pushes files in batches to a queue that the workers
 * empty. The flag g_stop is shared by the signal handler, the output and the walk, so an interrupt
 * or a closed standard output ends them all. Once the threads are joined, sorted results are
 * printed and the status is worked out.
 */
#include "Search.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "LibraryErrors.h"
#include "PathArguments.h"
#include "PlugInRecords.h"
#include "Settings.h"
#include "Text.h"
#include "Walk.h"
#include "Worker.h"
#include "wordmill/Wordmill.h"

namespace {

using namespace INTERNAL_IFC;

constexpr int kReservedArgument = 0;
constexpr bool kResolveLists = true;
constexpr char kNoColorVariable[] = "NO_COLOR";
constexpr char kRefusedByPolicy[] = "refused by the search-path policy";

// At file scope because a signal handler is given no context. g_stop alone does not tell why the
// search ended, since COutput sets it too; g_interrupted marks the interrupt, which counts as an
// error.
std::atomic<bool> g_stop{false};
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop is set from a signal handler");

extern "C" void OnInterrupt(int)
{
    g_interrupted.store(true);
    g_stop.store(true);
}

// Ctrl-C stops the search at the next line of every thread; a second one ends the process at once. A
// reader that goes away shows as a failed write, not as a signal.
void InstallSignals()
{
    struct sigaction interrupt {};
    interrupt.sa_handler = OnInterrupt;
    // The first signal puts the default action back, which is what lets the second one end the
    // process.
    interrupt.sa_flags = SA_RESETHAND;
    sigemptyset(&interrupt.sa_mask);
    sigaction(SIGINT, &interrupt, nullptr);
    // With the signal ignored, write fails with EPIPE, which COutput takes as a quiet end.
    signal(SIGPIPE, SIG_IGN);
}

bool UseColor(ColorWhen when)
{
    if (when != ColorWhen::Auto)
        return when == ColorWhen::Always;
    // The variable counts only when it is not empty, and only for Auto: an explicit choice has
    // already returned above.
    const char* noColor = std::getenv(kNoColorVariable);
    return isatty(STDOUT_FILENO) && !(noColor && *noColor);
}

// One plain line: the reason as the library gave it, its line breaks made blanks.
std::string OneLine(const CStringW& text, const char* fallback)
{
    std::string line = Narrow(text.view());
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Trailing breaks have become blanks by now, so "bad\r\n" ends as "bad", and a text of breaks
    // alone gives the fallback.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line.empty() ? fallback : line;
}

// Compiled before any file is read: an expression that cannot be used ends the command.
std::shared_ptr<IPatternMatcher> Compile(int kind, ULONG flags, const std::u16string& expression, bool caseSensitive,
                                         const std::shared_ptr<IConfigDataMgr>& settings, std::string* error)
{
    auto matcher = WORDMILL::CreatePatternMatcher(kind, flags, settings);
    CStringW errorText;
    // A failed SetExpression may leave errorText empty, as does a matcher that was not made;
    // OneLine then supplies the general reason.
    if (!matcher || FAILED(matcher->SetExpression(CStringW(expression), caseSensitive, kReservedArgument, kResolveLists,
                                                  WORDMILL::CreateSearchTermMgr(), &errorText, nullptr))) {
        *error = OneLine(errorText, "the expression cannot be used");
        return nullptr;
    }
    return matcher;
}

int ThreadCount(const CommandLine& line)
{
    if (line.threads > 0)
        return line.threads;
    // hardware_concurrency may return 0 when the number is not known; one thread is used then. The
    // upper limit applies to this default, not to a number given on the command line.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(std::min<unsigned>(cores, kMaxThreads));
}

void PrintSorted(INTERNAL_RESULT_LIST::IResultList& results, COutput& output)
{
    std::vector<INTERNAL_RESULT_LIST::ItemPtr> items;
    // The order printed is the order in which the list hands out its items. Printing stops at the
    // first Write that returns false, since standard output is closed from then on.
    results.GetAll(items);
    for (const auto& item : items)
        if (const auto* file = dynamic_cast<const CFileItem*>(item.get()); file && !output.Write(file->Printed()))
            return;
}

}  // namespace

int RunSearch(const CommandLine& line)
{
    // A list of file names has no context lines, so both counts are 0 whatever was asked for.
    const CFormat format(UseColor(line.color), line.filesWithMatches ? 0 : line.linesBefore,
                         line.filesWithMatches ? 0 : line.linesAfter);
    COutput output(format, g_stop);
    std::string error;
    const auto settings = MakeSettings(line, &error);
    if (!settings) {
        output.Error(error);
        return kExitError;
    }
    CPlugInRecords plugIns;
    if (!plugIns.Load(settings, &error)) {
        output.Error(error);
        return kExitError;
    }
    const auto matcher = Compile(line.kind, line.flags, line.expression, line.caseSensitive, settings, &error);
    if (!matcher) {
        output.Error(error);
        return kExitError;
    }
    // Stays null without a name filter, and the workers are then given a null pointer. Both
    // matchers are declared before the workers and so are destroyed after them.
    std::shared_ptr<IPatternMatcher> nameMatcher;
    if (line.nameFilter) {
        // A name pattern describes the whole name: "a*" is a name that starts with a.
        nameMatcher =
            Compile(EngineKind::DosExpression, EngineFlag::DosAnchorAlways, *line.nameFilter, false, settings, &error);
        if (!nameMatcher) {
            output.Error("--name: " + error);
            return kExitError;
        }
    }

    CSearchRun run{line, format, output, g_stop, nullptr};
    if (line.sort) {
        // Results are gathered only for a sorted search; otherwise run.results stays null, which
        // the end of this function tests.
        run.results = WORDMILL::CreateResultList(false);
        run.results->SetSortOrder(
            WORDMILL::CreateSortOrder(static_cast<COLUMN::ColumnType>(line.sort->column), line.sort->ascending));
    }
    // All workers are made on this thread before any of them runs, so a failure can still simply
    // return.
    std::vector<std::unique_ptr<CWorker>> workers;
    for (int i = ThreadCount(line); i > 0; --i) {
        auto worker = CWorker::Make(run, plugIns, *matcher, nameMatcher.get(), &error);
        if (!worker) {
            output.Error(error);
            return kExitError;
        }
        workers.push_back(std::move(worker));
    }

    std::shared_ptr<IContainerPathMgr> paths;
    if (FAILED(WORDMILL::CreateContainerPathMgr(&paths)) || !paths) {
        output.Error("the search-path policy cannot be read");
        return kExitError;
    }
    // A refusal is an answer the library does not log; anything it logs is a failure to tell.
    const auto policy = [&paths](const std::u16string& windowsPath) -> std::string {
        // A fresh capture for each call keeps an error of an earlier path out of this answer. An
        // empty string means that the path is allowed.
        const CErrorCapture capture;
        if (SUCCEEDED(paths->CheckPathPolicy(CStringW(windowsPath))))
            return {};
        return capture.Any() ? capture.Reason() : kRefusedByPolicy;
    };
    // Each report also raises the error count, so one unreadable path makes the exit status
    // kExitError even when files matched.
    const auto onError = [&](const std::string& path, const std::string& reason) {
        ++run.errors;
        output.Error(path + ": " + reason);
    };
    const auto arguments = CPathArguments::Make(paths, settings, onError);
    if (!arguments) {
        output.Error("the folder macros cannot be read");
        return kExitError;
    }

    // The log has to be connected before the threads start, or errors from their first files could
    // be missed. Until the handler is installed, Ctrl-C ends the process in the default way.
    CaptureLibraryErrors();
    InstallSignals();
    CJobQueue queue;
    std::vector<std::thread> threads;
    threads.reserve(workers.size());
    // From here to the joins there must be no early return: destroying a thread that is still
    // joinable terminates the process. The threads hold references to the elements of workers, so
    // that vector must not change while they run.
    for (const auto& worker : workers)
        threads.emplace_back([&queue, &worker] { worker->Run(queue); });
    std::vector<FileJob> found;
    found.reserve(CJobQueue::kJobsPerPush);
    CWalker walker(
        [&queue, &found](FileJob job) {
            // Jobs go over in batches to take the queue's lock less often. The test for equality
            // counts on Push leaving found empty.
            found.push_back(std::move(job));
            if (found.size() == CJobQueue::kJobsPerPush)
                queue.Push(&found);
        },
        onError, policy, g_stop);
    for (const std::string& typed : line.paths) {
        if (g_stop)
            break;
        walker.Walk(arguments->Resolve(typed));
    }
    // Hands over the last, partly filled batch; with batches of 64, 150 files would leave 22 for
    // this call. It must come before Close.
    queue.Push(&found);
    queue.Close();
    for (std::thread& thread : threads)
        thread.join();
    // The joins above make the results and counts final. A stopped search prints no sorted list,
    // since it would be incomplete.
    if (run.results && !g_stop)
        PrintSorted(*run.results, output);
    // Flushed here and not left to the destructor, so that a failure of the last write still
    // reaches the exit status through Failed.
    output.Flush();

    // Errors outrank matches: three matched files and one unreadable path give kExitError. A
    // reader that went away is not among them, so that case is decided by the matches found so
    // far.
    if (run.errors > 0 || output.Failed() || g_interrupted)
        return kExitError;
    return run.matched > 0 ? kExitMatched : kExitNoMatch;
}

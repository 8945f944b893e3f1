// Eight searches at once, each on its own text object and clone of one matcher, while a host thread
// reads their found lines and the shared result list, another reloads the character translation file,
// and one search is cancelled in the middle of a file. Built to run under ThreadSanitizer; the visible
// results are checked as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "Prefhold.h"
#include "SampleFiles.h"
#include "ThreadHost.h"
#include "platform/Paths.h"
#include "wordmill/ItemNotification.h"

namespace {

using namespace threads_test;
using namespace INTERNAL_IFC;
using INTERNAL_RESULT_LIST::IResultList;
using INTERNAL_RESULT_LIST::ItemPtr;

// Searches the sample files one by one to learn what should be found, then repeats the work on
// eight threads and compares. Each worker publishes the list it is filling in a slot of its own
// and adds finished files to one shared result list; the reader thread looks at both while the
// reloader replaces the translation data. The workers are joined first, then the done flag ends
// the other two threads, and only after that are the collected results read without locks.
constexpr int kThreads = 8;
// The last thread stops within its first file and adds nothing to the result list, so the totals
// at the end count seven threads.
constexpr int kCancelledThread = kThreads - 1;
// Every thread but the cancelled one searches every file this many times.
constexpr int kRounds = 2;
constexpr int kMaxLinesPerFile = 1 << 16;
constexpr int kMinReloads = 5;
constexpr auto kReloadPause = std::chrono::milliseconds(20);
constexpr bool kCaseSensitive = false;
constexpr int kReservedArgument = 0;
constexpr bool kResolveLists = true;
constexpr bool kReadAll = true;
// The text objects' configuration, as a host sets it.
constexpr int kLineEndOptions = 7;
constexpr bool kSevenBit = false;
constexpr int kMaxLineLength = 1 << 20;
constexpr bool kShareWriters = true;
constexpr bool kShareLineCutters = true;
constexpr char16_t kStoppedMessage[] = u"The search was stopped before this file was finished.";
constexpr char16_t kStoppedDetails[] = u"Only part of the file was searched.";
const COLUMN::ColumnType kReaderSortColumns[] = {COLUMN::Hits, COLUMN::Size, COLUMN::Name};

// Lets the plain word "bar" find "bär", which the Boolean matcher needs for those lines.
constexpr char kTranslationFile[] = R"(<?xml version="1.0" encoding="utf-8"?>
<translate><char from="ä" to="a"/></translate>
)";
constexpr char kEmptyTranslationFile[] = R"(<?xml version="1.0" encoding="utf-8"?>
<translate/>
)";

// Cuts each UTF-16 unit down to one char, so only ASCII comes through intact; it serves failure
// messages.
std::string Narrow(const CStringW& text)
{
    return std::string(text.str().begin(), text.str().end());
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failure
// the caller may therefore get a null pointer.
std::shared_ptr<ITextLibData> MakeText()
{
    std::shared_ptr<ITextLibData> text;
    EXPECT_EQ(
        WORDMILL::InitTextLibData(&text, kLineEndOptions, kSevenBit, kMaxLineLength, kShareWriters, kShareLineCutters),
        S_OK);
    return text;
}

std::vector<int> LineNumbers(ILineList& lines)
{
    std::vector<int> numbers;
    numbers.reserve(static_cast<size_t>(lines.GetCount()));
    for (int at = 0; at < lines.GetCount(); ++at)
        numbers.push_back(lines.GetAt(at)->GetLineNumber());
    return numbers;
}

// What the host shows of one found line.
struct FoundLine {
    int number;
    std::u16string text;
    int hits;
    std::vector<int> before;
    std::vector<int> after;
    // Compares the text, the hits and both lists of surrounding lines, so a difference in any of
    // them fails the comparison with the lone search.
    friend bool operator==(const FoundLine&, const FoundLine&) = default;
    friend void PrintTo(const FoundLine& line, std::ostream* out)
    {
        *out << line.number << " (" << line.hits << " hits, " << line.before.size() << " before, " << line.after.size()
             << " after)";
    }
};

// Copies everything out, so the result can be compared later without a lock. While a search is
// still filling the list, the caller must hold the list's lock around this call.
std::vector<FoundLine> Shown(ILineList& lines)
{
    std::vector<FoundLine> shown;
    for (int at = 0; at < lines.GetCount(); ++at) {
        const auto line = lines.GetAt(at);
        // Declared inside the loop so that each line's count starts from kNoTermId and not from
        // the last term of the line before.
        int lastTermId = kNoTermId;
        // May be null, in which case both lists of neighbours stay empty.
        auto* surrounding = line->GetSurrounding();
        shown.push_back({line->GetLineNumber(), line->GetText().str(), line->GetHitListMgr()->GetHitCount(&lastTermId),
                         surrounding ? LineNumbers(*surrounding->GetLinesBefore()) : std::vector<int>{},
                         surrounding ? LineNumbers(*surrounding->GetLinesAfter()) : std::vector<int>{}});
    }
    return shown;
}

std::vector<int> Numbers(const std::vector<FoundLine>& shown)
{
    std::vector<int> numbers;
    numbers.reserve(shown.size());
    for (const auto& line : shown)
        numbers.push_back(line.number);
    return numbers;
}

// The lines a thread's search is filling now, for the host thread to read.
class CCurrentLines {
public:
    void Set(std::shared_ptr<CLockedLines> lines)
    {
        const std::lock_guard lock(mutex_);
        lines_ = std::move(lines);
    }
    // Returns a copy of the pointer, which keeps the list alive even if the worker moves on to its
    // next file at once. The mutex guards only the pointer; the lines have a lock of their own.
    std::shared_ptr<CLockedLines> Get()
    {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::shared_ptr<CLockedLines> lines_;
};

// One matcher that every thread clones, and the lines it keeps in a file.
struct MatcherCase {
    const char* name;
    int kind;
    ULONG flags;
    const char16_t* expression;
    // Tells whether a line of a sample file should be found; translated is the flag of the file
    // that holds the line.
    bool (*keeps)(int line, bool translated);
    friend void PrintTo(const MatcherCase& matcher, std::ostream* out) { *out << matcher.name; }
};

// SearchAlone checks each expression against its predicate, so the two must be changed together.
// The regex row ignores the translated flag because the dot in b.r matches either letter.
const MatcherCase kMatcherCases[] = {
    // Decided over the whole file: "bar" finds "bär" only through the translation list, and the lines
    // found for "owl" alone lose their hits, and their place, once the file shows "lorem".
    {"WholeFileBoolean", EngineKind::Boolean, EngineFlag::FileMode, u"fox OR bar OR (owl AND NOT lorem)",
     [](int n, bool translated) { return HasFox(n) || (translated && HasBear(n)); }},
    {"Regex", EngineKind::Regex, 0, u"fox|b.r", [](int n, bool) { return HasFox(n) || HasBear(n); }},
    {"Wildcard", EngineKind::Boolean, EngineFlag::Wildcard, u"f?x OR ow*",
     [](int n, bool) { return HasFox(n) || HasOwl(n); }},
};

// What a search alone finds in each file, with the hits of all files.
struct Alone {
    // Indexed like files_, the same index that Searched::file carries.
    std::vector<std::vector<FoundLine>> shown;
    int hits = 0;
};

struct Searched {
    // Needed because each thread starts at a different file, so the position of a search in its
    // vector does not tell which file it was.
    size_t file;
    std::shared_ptr<CFoundFile> item;
    std::shared_ptr<ISearchContentStats> stats;
};

class SearchThreads : public ::testing::TestWithParam<MatcherCase> {
protected:
    void SetUp() override
    {
        files_ = WriteSampleFiles(folder_);
        folderItem_ = std::make_shared<CFolder>(CStringW(PosixPathToWindows(folder_.Posix().string())));
        std::shared_ptr<IConfigDataMgr> settings;
        ASSERT_EQ(PREFHOLD::CreateBlankConfigDataMgr(&settings), S_OK);
        matcher_ = WORDMILL::CreatePatternMatcher(GetParam().kind, GetParam().flags, settings);
        ASSERT_TRUE(matcher_);
        CStringW error;
        // The expression is set once, before any clone is made; the searchers work only on clones
        // of this matcher.
        ASSERT_EQ(matcher_->SetExpression(CStringW(GetParam().expression), kCaseSensitive, kReservedArgument,
                                          kResolveLists, WORDMILL::CreateSearchTermMgr(), &error, nullptr),
                  S_OK)
            << Narrow(error);
        translation_ = folder_.Write("char_trans.xml", kTranslationFile);
        ASSERT_GE(WORDMILL::SetCharTranslationFile(translation_), 0);
    }
    void TearDown() override
    {
        // The translation list is set through a free function and does not go away with the
        // fixture. Without the empty list, tests that run later in this process would still have ä
        // translated.
        EXPECT_GE(WORDMILL::SetCharTranslationFile(folder_.Write("empty.xml", kEmptyTranslationFile)), 0);
    }

    Alone SearchAlone();

    std::shared_ptr<IPatternMatcher> Clone()
    {
        std::shared_ptr<IPatternMatcher> clone;
        EXPECT_EQ(matcher_->Clone(&clone), S_OK);
        return clone;
    }

    // Both the lone and the threaded searches come through here; only the threaded ones pass a
    // slot. The item shares the list being filled, but gets its statistics only when the search
    // has returned.
    Searched Search(ITextLibData& text, CThreadSearcher& searcher, size_t file, CCurrentLines* current)
    {
        auto lines = std::make_shared<CLockedLines>(kMaxLinesPerFile);
        // Must come before SearchContents, or the reader would see the list only once it was
        // complete.
        if (current)
            current->Set(lines);
        const SampleFile& sample = files_[file];
        auto item = std::make_shared<CFoundFile>(
            folderItem_, CStringW(std::u16string(sample.name.begin(), sample.name.end())), sample.size, lines);
        CLineOptions options;
        std::shared_ptr<ISearchContentStats> stats;
        EXPECT_EQ(text.SearchContents(&options, &searcher, item, sample.path, kReadAll, lines->Lines().get(), &stats),
                  S_OK);
        item->SetStats(stats);
        return {file, std::move(item), std::move(stats)};
    }

    TestFolder folder_;
    CStringW translation_;
    std::vector<SampleFile> files_;
    std::shared_ptr<CFolder> folderItem_;
    std::shared_ptr<IPatternMatcher> matcher_;
};

// The host thread: reads every list that is being filled and the result list, sorts it by one column
// after another, and cancels the search that waits at its cancel point.
struct ReaderSaw {
    int rounds = 0;
    int foundLines = 0;  // lines of lists still being filled
    int items = 0;       // of the result list while it grew
};

// Runs until every worker has been joined. It must therefore never block on one search, since it
// also has to release the cancelled one.
ReaderSaw ReadWhileSearching(std::vector<CCurrentLines>& current, IResultList& results, CancelPoint& cancelPoint,
                             CThreadSearcher& cancelled, const std::atomic<bool>& done)
{
    ReaderSaw saw;
    bool cancelSent = false;
    for (; !done.load(); ++saw.rounds) {
        // Asks without waiting, so the other lists are still read until the search has reached its
        // line.
        if (!cancelSent && cancelPoint.reached.try_wait()) {
            // The cancel has to be set before the search is released; the other way round it could
            // run on and finish the file.
            cancelled.Cancel();
            cancelPoint.cancelled.count_down();
            cancelSent = true;
        }
        // A slot is empty until its thread begins its first search, hence the test of the pointer.
        for (auto& slot : current)
            if (const auto lines = slot.Get()) {
                // The list's own operations lock for themselves; what they hand out is read under the
                // host's lock.
                if (const auto last = lines->Lines()->GetLast()) {
                    EXPECT_FALSE(last->GetText().IsEmpty());
                }
                // Held to the end of this block, so that the copied lines and the hit count below
                // describe the same state of the list. In the whole-file matcher lines can also
                // lose their hits between two reads.
                const auto held = lines->Lock();
                const auto shown = Shown(*lines->Lines());
                saw.foundLines += static_cast<int>(shown.size());
                EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(),
                                           [](const auto& a, const auto& b) { return a.number < b.number; }));
                // Each found line has at least one hit, so the hits cannot be fewer than the
                // lines.
                EXPECT_GE(lines->Lines()->GetHitCount(), static_cast<int>(shown.size()));
            }
        // Rounds 0, 1 and 2 sort by hits, size and name, and round 3 starts again with hits.
        const COLUMN::ColumnType column = kReaderSortColumns[saw.rounds % std::size(kReaderSortColumns)];
        EXPECT_TRUE(results.SetSortOrder(WORDMILL::CreateSortOrder(column, true)));
        std::vector<ItemPtr> items;
        results.GetAll(items);
        saw.items += static_cast<int>(items.size());
        // No other thread changes the sort order, so the copied items must be in order of size
        // even though workers were adding files meanwhile.
        if (column == COLUMN::Size) {
            EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const ItemPtr& a, const ItemPtr& b) {
                // The cast holds because the workers add nothing but CFoundFile objects.
                return std::static_pointer_cast<CFoundFile>(a)->GetSize() <
                       std::static_pointer_cast<CFoundFile>(b)->GetSize();
            }));
        }
        // The total is read after the items were copied. Workers only add, so it can only have
        // grown since; the check also relies on each sample file having at least one hit.
        EXPECT_GE(results.GetTotalHits(), static_cast<std::int64_t>(items.size()));
        for (const auto& item : items) {
            CStringW name;
            std::static_pointer_cast<CFoundFile>(item)->GetDisplayName(&name);
            // The same file is added by several threads and rounds, so this shows that an item of
            // that name is found, not which one.
            EXPECT_TRUE(results.FindByName(name));
        }
    }
    return saw;
}

// Uses a new text object and a new searcher for each file, so nothing carries over from one file
// to the next. The lines are checked against the matcher's predicate as well, otherwise an error
// common to the lone and the threaded searches would go unnoticed.
Alone SearchThreads::SearchAlone()
{
    Alone alone;
    for (size_t file = 0; file < files_.size(); ++file) {
        const auto text = MakeText();
        CThreadSearcher searcher(Clone(), nullptr);
        const Searched single = Search(*text, searcher, file, nullptr);
        alone.shown.push_back(Shown(*single.item->Lines()->Lines()));
        EXPECT_EQ(Numbers(alone.shown.back()), LineNumbersWhere(GetParam().keeps, files_[file].translated))
            << files_[file].name;
        alone.hits += single.item->Lines()->Lines()->GetHitCount();
    }
    return alone;
}

void ExpectStoppedInPart(ISearchContentStats& stats)
{
    EXPECT_FALSE(stats.GetAllLinesRead());
    const auto notification = stats.GetNotification();
    // Leaves this function when there is no notification, because the lines below dereference it.
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->GetType(), kNotificationInformation);
    EXPECT_EQ(notification->GetMessage(), CStringW(kStoppedMessage));
    EXPECT_EQ(notification->GetDetails(), CStringW(kStoppedDetails));
}

TEST_P(SearchThreads, EightSearchesFindWhatOneFindsWhileTheHostReadsReloadsAndCancels)
{
    const Alone expected = SearchAlone();
    const auto results = WORDMILL::CreateResultList(false);
    // Built at its full size at once: a slot holds a mutex and cannot be moved, and the workers
    // keep pointers to the slots.
    std::vector<CCurrentLines> current(kThreads);
    // Each worker writes only to its own inner vector, so no lock is needed before the join.
    std::vector<std::vector<Searched>> searched(kThreads);
    std::vector<std::unique_ptr<CThreadSearcher>> searchers;
    CancelPoint cancelPoint;
    // Halfway through the file, so that some lines have been read and some are left when the
    // cancel comes.
    cancelPoint.line = kLinesPerFile / 2;
    searchers.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        searchers.push_back(std::make_unique<CThreadSearcher>(Clone(), t == kCancelledThread ? &cancelPoint : nullptr));

    std::atomic<bool> done{false};
    ReaderSaw saw;
    // A plain int like the reader's result: one thread writes it and the test reads it after the
    // join.
    int reloads = 0;
    std::thread reader(
        [&] { saw = ReadWhileSearching(current, *results, cancelPoint, *searchers[kCancelledThread], done); });
    std::thread reloader([&] {
        // Goes on after done until five reloads are made, so the minimum is met however fast the
        // searches are.
        for (; !done.load() || reloads < kMinReloads; ++reloads) {
            // Loads the same file again, so the data is replaced under the searches while the
            // expected lines stay the same.
            EXPECT_GE(WORDMILL::SetCharTranslationFile(translation_), 0);
            std::this_thread::sleep_for(kReloadPause);
        }
    });
    std::vector<std::thread> workers;
    workers.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            // One text object serves all files and rounds of this thread, so leftovers from an
            // earlier file would show up against the lone search.
            const auto text = MakeText();
            for (int round = 0; round < kRounds; ++round)
                for (size_t n = 0; n < files_.size(); ++n) {
                    // Shifts the starting file by the thread number: with three files, thread 4
                    // would take files 1, 2 and 0. Different files are thus searched at the same
                    // time.
                    searched[t].push_back(Search(*text, *searchers[t], (n + t) % files_.size(), &current[t]));
                    // Ends the whole worker, not just the round. The stopped search stays recorded
                    // for the check below but never enters the result list.
                    if (searchers[t]->IsStopped())
                        return;
                    results->Add(searched[t].back().item);
                }
        });
    for (auto& worker : workers)
        worker.join();
    // Set only after the workers are joined, since the cancelled search depends on the reader
    // still running.
    done.store(true);
    reader.join();
    reloader.join();
    // The host read while the searches ran, not only before or after them.
    EXPECT_GT(saw.foundLines, 0);
    EXPECT_GT(saw.items, 0);
    EXPECT_GE(reloads, kMinReloads);

    // Also protects the call to front() in the next statement.
    ASSERT_EQ(searched[kCancelledThread].size(), 1u);
    ExpectStoppedInPart(*searched[kCancelledThread].front().stats);

    for (int t = 0; t < kThreads; ++t) {
        if (t == kCancelledThread)
            continue;
        ASSERT_EQ(searched[t].size(), kRounds * files_.size());
        for (const auto& one : searched[t]) {
            EXPECT_EQ(Shown(*one.item->Lines()->Lines()), expected.shown[one.file]) << files_[one.file].name;
            EXPECT_TRUE(one.stats->GetAllLinesRead());
            EXPECT_FALSE(one.stats->GetNotification());
            EXPECT_TRUE(results->Contains(one.item));
        }
    }
    // Seven threads with two rounds make 14 searches of each file. Each adds an item of its own,
    // so files of the same name must not be merged in the list.
    const int searches = (kThreads - 1) * kRounds;
    EXPECT_EQ(results->GetCount(), searches * static_cast<int>(files_.size()));
    EXPECT_EQ(results->GetTotalHits(), static_cast<std::int64_t>(searches) * expected.hits);
}

// The name becomes part of the test name, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Matchers, SearchThreads, ::testing::ValuesIn(kMatcherCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

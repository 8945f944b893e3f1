// Result list figures: unique additions, whose cost must not grow with the list, and a sort by name on
// one thread and on eight.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Wordmill/results/ItemSort.h"
#include "Wordmill/results/ResultList.h"
#include "Wordmill/results/ResultSorting.h"
#include "Wordmill/results/SortOrder.h"
#include "results/FakeItems.h"

namespace {

using INTERNAL_RESULT_LIST::ItemPtr;
using Clock = std::chrono::steady_clock;

constexpr int kItems = 200000;
constexpr int kSlice = 20000;  // the first and the last additions compared
constexpr unsigned kManyThreads = 8;
constexpr int kSortRounds = 3;  // the best of these counts
constexpr unsigned kSeed = 20240611;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::u16string Widened(const std::string& text)
{
    // Each char becomes one unit, which is right for the ASCII texts passed here.
    return std::u16string(text.begin(), text.end());
}

// Files with random names in a few hundred folders; the texts live as long as the items.
struct Corpus {
    std::vector<std::u16string> names;
    std::vector<std::u16string> folders;
    std::vector<ItemPtr> items;
};

Corpus MakeCorpus()
{
    std::mt19937 random(kSeed);
    // Both bounds are included, so this must match the 300 folders made below; a larger bound
    // would index past the end.
    std::uniform_int_distribution<int> folderOf(0, 299);
    Corpus corpus;
    for (int folder = 0; folder < 300; ++folder)
        corpus.folders.push_back(Widened("C:\\data\\project" + std::to_string(folder) + "\\"));
    corpus.names.reserve(kItems);
    // The index at the end keeps the names distinct even where a random number repeats.
    for (int at = 0; at < kItems; ++at)
        corpus.names.push_back(Widened("Report " + std::to_string(random()) + "-" + std::to_string(at) + ".txt"));
    // The items are given pointers into the strings, so both vectors have to be complete first: a
    // vector that grows moves its strings, and a short string holds its text within itself.
    for (int at = 0; at < kItems; ++at) {
        const auto& folder = corpus.folders[folderOf(random)];
        corpus.items.push_back(fake::MakeItem(
            {.name = corpus.names[at].c_str(), .folder = folder.c_str(), .location = folder.c_str(), .size = at}));
    }
    return corpus;
}

void UniqueAdditions(const Corpus& corpus)
{
    INTERNAL_RESULT_LIST::CResultList list(true);
    const auto start = Clock::now();
    double firstSlice = 0;
    auto sliceStart = start;
    for (int at = 0; at < kItems; ++at) {
        list.Add(corpus.items[at]);
        // The first slice is additions 1 to 20000. The clock restarts after addition 180000, so
        // the last slice has the same size, and a ratio near 1 shows a cost that does not grow
        // with the list.
        if (at + 1 == kSlice)
            firstSlice = SecondsSince(sliceStart);
        if (at + 1 == kItems - kSlice)
            sliceStart = Clock::now();
    }
    const double lastSlice = SecondsSince(sliceStart);
    const double total = SecondsSince(start);
    std::printf("unique additions: %d items in %.3f s; last %d / first %d: %.2f\n", list.GetCount(), total, kSlice,
                kSlice, lastSlice / firstSlice);
}

double BestSortSeconds(const Corpus& corpus, const INTERNAL_RESULT_LIST::ItemComparer& byName, unsigned threads)
{
    double best = 0;
    for (int round = 0; round < kSortRounds; ++round) {
        // Every round sorts a fresh copy, since a second sort of the same vector would start from
        // sorted items. The copy is made before the clock starts, and the order is checked after
        // it is read.
        auto items = corpus.items;
        const auto start = Clock::now();
        SortItems(items, byName, threads);
        const double seconds = SecondsSince(start);
        if (!std::is_sorted(items.begin(), items.end(), byName))
            std::printf("not sorted\n");
        // The first round sets the figure, because the initial 0 would win every comparison.
        best = round == 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

void SortByName(const Corpus& corpus)
{
    const auto byName = MakeResultComparer(std::make_shared<CSortOrder>(COLUMN::Name, true));
    const double one = BestSortSeconds(corpus, byName, 1);
    const double many = BestSortSeconds(corpus, byName, kManyThreads);
    std::printf("sort by name of %d items: 1 thread %.3f s, %u threads %.3f s; speed-up %.2f\n", kItems, one,
                kManyThreads, many, one / many);
}

}  // namespace

int main()
{
    // Built once and only read afterwards, so both thread counts sort the same items from the same
    // starting order.
    const Corpus corpus = MakeCorpus();
    UniqueAdditions(corpus);
    SortByName(corpus);
    return 0;
}

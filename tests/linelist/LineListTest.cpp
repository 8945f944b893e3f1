/*
 * Exercises the list of lines: its limit, lookups, surrounding lines, hit filters, memory figure,
 * cloning and locking. Small helpers build plain lines, file name lines and lines with
 * surroundings; the tests add them with AddLine and read them back by number or by pointer. The
 * file name line is held beside the numbered ones, so it takes no place under the limit and
 * GetCount leaves it out. A full list stops accepting until it is cleared. Locking goes through a
 * parent object, which the last tests use to block the list or to fill it from a second thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "Wordmill/linelist/LineList.h"
#include "Wordmill/linelist/TextLine.h"
#include "Wordmill/linelist/TextLineSurrounding.h"
#include "linelist/HitFixtures.h"

namespace {

using INTERNAL_IFC::ILineList;
using INTERNAL_IFC::ITextLine;
using INTERNAL_LINELIST::CLineList;
using INTERNAL_LINELIST::CTextLine;
using INTERNAL_LINELIST::CTextLineSurrounding;
using linelist_test::FakeLimits;
using linelist_test::FakeTerm;
using linelist_test::MakeHits;
using linelist_test::Numbers;

using LinePtr = std::shared_ptr<ITextLine>;

// Without hits this makes a line that never had any. The filters keep such a line, but drop one
// that loses its last hit to them.
LinePtr MakeLine(int number, const CStringW& text = u"text", const CTextLineHits* hits = nullptr)
{
    return std::make_shared<CTextLine>(number, number, text, kNoLengthLimit, 0, hits);
}

// The number is what marks it as the file name line, and AddLine then puts it aside from the
// numbered lines.
LinePtr FileNameLine()
{
    return MakeLine(kFileNameLineNumber, u"name");
}

std::shared_ptr<ILineList> ListOf(std::initializer_list<int> numbers, int limit = 100)
{
    auto list = std::make_shared<CLineList>(limit);
    for (int number : numbers)
        list->AddLine(MakeLine(number));
    return list;
}

LinePtr Surrounded(int number, std::initializer_list<int> before, std::initializer_list<int> after)
{
    return std::make_shared<CTextLineSurrounding>(MakeLine(number), ListOf(before), ListOf(after));
}

TEST(LineList, LimitZeroTakesOnlyTheFileNameLine)
{
    CLineList list(0);
    EXPECT_FALSE(list.IsAccepting());
    list.AddLine(MakeLine(1));
    list.AddLine(FileNameLine());
    EXPECT_EQ(list.GetCount(), 0);
    // HasLines counts the file name line and GetCount does not, so a list can have lines and a
    // count of 0.
    EXPECT_TRUE(list.HasLines());
    ASSERT_NE(list.GetFileNameLine(), nullptr);
    EXPECT_EQ(list.AddLine(nullptr), E_POINTER);
}

TEST(LineList, StopsAcceptingAtItsLimitUntilCleared)
{
    CLineList list(2);
    const auto name = FileNameLine();
    list.AddLine(name);
    for (int number : {1, 2, 3})
        list.AddLine(MakeLine(number));
    EXPECT_FALSE(list.IsAccepting());
    list.AddLine(MakeLine(4));
    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2}));

    list.Clear(false);
    EXPECT_TRUE(list.IsAccepting());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFileNameLine(), name);
    list.AddLine(MakeLine(5));
    EXPECT_EQ(Numbers(list), (std::vector<int>{5}));
}

TEST(LineList, FindsLinesByIdentityAndNumber)
{
    CLineList list(10);
    const LinePtr lines[] = {MakeLine(3), MakeLine(5), MakeLine(5)};
    for (const auto& line : lines)
        list.AddLine(line);
    // Has the same number as lines[0] but is another object, so the lookups by pointer must not
    // find it.
    const auto stranger = MakeLine(3);

    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetFirst(), lines[0]);
    EXPECT_EQ(list.GetLast(), lines[2]);
    EXPECT_EQ(list.GetNext(lines[0]), lines[1]);
    EXPECT_EQ(list.GetNext(lines[2]), nullptr);
    EXPECT_EQ(list.GetNext(stranger), nullptr);
    EXPECT_EQ(list.GetPrev(lines[0]), nullptr);
    EXPECT_EQ(list.GetPrev(lines[2]), lines[1]);
    EXPECT_EQ(list.IndexOf(lines[2]), 2);
    EXPECT_EQ(list.IndexOf(stranger), -1);
    EXPECT_FALSE(list.Contains(stranger));
    EXPECT_TRUE(list.ContainsLineNumber(5));
    EXPECT_FALSE(list.ContainsLineNumber(4));
    EXPECT_EQ(CLineList(1).GetFirst(), nullptr);
}

TEST(LineList, FoundByNumberIsANewListOfAtMostHundredLines)
{
    CLineList list(1000);
    for (int i = 0; i < 200; ++i)
        list.AddLine(MakeLine(i % 4 == 0 ? 8 : 7));
    const auto seven = list.FindLinesByNumber(7);
    EXPECT_EQ(seven->GetCount(), 100);
    EXPECT_FALSE(seven->IsAccepting());
    EXPECT_EQ(list.FindLinesByNumber(8)->GetCount(), 50);
    EXPECT_EQ(list.FindLinesByNumber(9)->GetCount(), 0);
}

TEST(LineList, SurroundingLinesShowEachLineOnce)
{
    CLineList list(10);
    const auto ten = Surrounded(10, {8, 9}, {11, 12, 13});
    const auto twelve = Surrounded(12, {10, 11}, {13});
    list.AddLine(ten);
    list.AddLine(twelve);
    EXPECT_EQ(Numbers(*ten->GetSurrounding()->GetLinesBefore()), (std::vector<int>{8, 9}));
    EXPECT_EQ(Numbers(*ten->GetSurrounding()->GetLinesAfter()), (std::vector<int>{11}));
    EXPECT_EQ(Numbers(*twelve->GetSurrounding()->GetLinesBefore()), (std::vector<int>{11}));
    EXPECT_EQ(Numbers(*twelve->GetSurrounding()->GetLinesAfter()), (std::vector<int>{13}));

    CLineList afterPlain(10);
    afterPlain.AddLine(MakeLine(10));
    const auto next = Surrounded(12, {9, 10, 11}, {13});
    afterPlain.AddLine(next);
    EXPECT_EQ(Numbers(*next->GetSurrounding()->GetLinesBefore()), (std::vector<int>{11}));
    EXPECT_EQ(Numbers(*next->GetSurrounding()->GetLinesAfter()), (std::vector<int>{13}));
}

TEST(LineList, LimitsCutTheListAndReplaceLongLinesByShortenedClones)
{
    CLineList list(20);
    std::vector<LinePtr> lines;
    for (int number = 1; number <= 8; ++number) {
        lines.push_back(MakeLine(number, number % 2 ? u"a line of more than ten characters" : u"short"));
        list.AddLine(lines.back());
    }
    // At most 5 lines of at most 10 characters. Passing no scope, as below, applies the limits
    // whoever owns the list.
    FakeLimits limits(5, 10);
    EXPECT_TRUE(list.ExceedsLimits(&limits, nullptr));
    EXPECT_EQ(list.ApplyLimits(&limits, nullptr), S_OK);

    EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(list.IsAccepting());
    list.Clear(false);
    // Offers six lines where the list was made for 20: the count of 5 shows that ApplyLimits
    // lowered the limit itself, and that Clear does not bring the old one back.
    for (int number = 1; number <= 6; ++number)
        list.AddLine(MakeLine(number));
    EXPECT_EQ(list.GetCount(), 5) << "the lowered limit stays";

    CLineList again(20);
    for (const auto& line : lines)
        again.AddLine(line);
    again.ApplyLimits(&limits, nullptr);
    // The first 10 characters, ending with the space after "of", and then the dots, which come on
    // top of the limit.
    EXPECT_EQ(again.GetAt(0)->GetText(), u"a line of ...");
    EXPECT_NE(again.GetAt(0), lines[0]);
    EXPECT_EQ(again.GetAt(1), lines[1]) << "a line within the limits stays itself";
    // Other holders may share the line, so the list swaps in a shortened clone and leaves the
    // object itself as it was.
    EXPECT_EQ(lines[0]->GetText(), u"a line of more than ten characters");
}

// Stands in for the object whose lock the list borrows. It counts how often the lock is taken and
// names the owner that a scope is asked about.
class TestParent final : public INTERNAL_IFC::IParentMutex {
public:
    std::shared_ptr<void> Lock() override
    {
        mutex.lock();
        ++locks;
        // The pointer owns no memory; its deleter only unlocks. The lock lasts until the last copy
        // is dropped, which must happen on the thread that took it, and the mutex must outlive the
        // pointer.
        return std::shared_ptr<void>(&mutex, [](void* m) { static_cast<std::recursive_mutex*>(m)->unlock(); });
    }
    std::shared_ptr<void> GetOwner() override { return owner; }

    // Recursive, so that a thread already holding the lock can take it again without blocking
    // itself.
    std::recursive_mutex mutex;
    std::shared_ptr<void> owner;
    int locks = 0;
};

class TestScope final : public ILineLimitScope {
public:
    std::shared_ptr<void> Lookup(const std::shared_ptr<void>& owner, int flags) override
    {
        EXPECT_EQ(flags, kLookupFlags);
        // Compares addresses, not contents. An owner other than the covered one gives null, which
        // means out of scope.
        return owner == covered ? covered : nullptr;
    }
    std::shared_ptr<void> covered;
};

TEST(LineList, LimitsApplyOnlyWithinTheScopeOfTheOwner)
{
    TestParent parent;
    parent.owner = std::make_shared<int>(1);
    CLineList list(10);
    list.SetParentMutex(&parent);
    for (int number = 1; number <= 4; ++number)
        list.AddLine(MakeLine(number));
    FakeLimits limits(2, 100);

    TestScope elsewhere;
    elsewhere.covered = std::make_shared<int>(2);
    EXPECT_FALSE(list.ExceedsLimits(&limits, &elsewhere));
    // Out of scope, the call fails and the list stays whole: four lines, though the limit is 2.
    EXPECT_EQ(list.ApplyLimits(&limits, &elsewhere), E_FAIL);
    EXPECT_EQ(list.GetCount(), 4);

    TestScope here;
    here.covered = parent.owner;
    EXPECT_TRUE(list.ExceedsLimits(&limits, &here));
    EXPECT_EQ(list.ApplyLimits(&limits, &here), S_OK);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(LineList, CountsMultiLineMatchesOnceAcrossLines)
{
    const auto first = MakeHits({{0, 2, 4}, {3, 2, 5}});
    const auto second = MakeHits({{0, 2, 5}, {3, 2, 6}});
    const auto named = MakeHits({{0, 1}, {2, 1}});
    CLineList list(10);
    list.AddLine(MakeLine(1, u"line one", &first));
    list.AddLine(MakeLine(2, u"line two", &second));
    // The ids run 4, 5 on the first line and 5, 6 on the second. The last id is carried over, so
    // match 5 counts once and the total is 3.
    EXPECT_EQ(list.GetHitCount(), 3);
    list.AddLine(std::make_shared<CTextLine>(kFileNameLineNumber, kNoLineNumber, u"name", kNoLengthLimit, 0, &named));
    // The file name line adds its two hits, which have no id and count separately: 3 + 2.
    EXPECT_EQ(list.GetHitCount(), 5);
}

TEST(LineList, FiltersHitsAndDropsLinesLeftWithout)
{
    const auto term = std::make_shared<FakeTerm>(3);
    CTextLineHits termHits;
    termHits.push_back(CreateTextLineHit(0, 1, 0, term, kNoTermId));
    const auto provisional = MakeHits({{0, 1, kNoTermId, HitStatus::Provisional}});
    const auto mixed = MakeHits({{0, 1, kNoTermId, HitStatus::Provisional}, {2, 1}});

    CLineList list(10);
    list.AddLine(MakeLine(1, u"text", &provisional));
    list.AddLine(MakeLine(2, u"text", &mixed));
    list.AddLine(MakeLine(3));
    list.AddLine(MakeLine(4, u"text", &termHits));
    list.AddLine(
        std::make_shared<CTextLine>(kFileNameLineNumber, kNoLineNumber, u"n", kNoLengthLimit, 0, &provisional));

    EXPECT_TRUE(list.KeepStatus2Hits());
    EXPECT_EQ(Numbers(list), (std::vector<int>{2, 3, 4})) << "a line that never had hits stays";
    EXPECT_FALSE(list.KeepStatus2Hits());
    EXPECT_TRUE(list.RemoveHitsOfTerms({3}));
    EXPECT_EQ(Numbers(list), (std::vector<int>{2, 3}));
    // The file name line still has its provisional hit, so the filters pass it by.
    EXPECT_FALSE(list.GetFileNameLine()->GetHitListMgr()->IsEmpty());
}

// A line that reports a memory figure of its own.
class HeavyLine final : public ITextLine {
public:
    // The figure is free to choose, so a test can reach sizes that real lines would need gigabytes
    // for. The other members are stubs, enough for adding, measuring and cloning.
    explicit HeavyLine(LONGLONG bytes) : bytes_(bytes) {}
    CStringW GetText() override { return {}; }
    int GetLineNumber() override { return 1; }
    int GetAltLineNumber() override { return 1; }
    int GetColumnOffset() override { return 0; }
    std::shared_ptr<INTERNAL_IFC::ITextLineHitListMgr> GetHitListMgr() override { return nullptr; }
    bool IsFlagged() override { return false; }
    void SetFlagged(bool) override {}
    LONGLONG GetMemoryUsage() override { return bytes_; }
    HRESULT ApplyLimits(ILineLimits*, ILineLimitScope*) override { return S_OK; }
    bool ExceedsLimits(ILineLimits*, ILineLimitScope*) override { return false; }
    LinePtr Clone() override { return std::make_shared<HeavyLine>(bytes_); }
    bool IsFileNameLine() override { return false; }
    INTERNAL_IFC::ITextLineSurrounding* GetSurrounding() override { return nullptr; }
    std::u16string_view BorrowText() override { return {}; }

private:
    LONGLONG bytes_;
};

TEST(LineList, MemoryFigureIsSixtyFourBits)
{
    // 3221225472 bytes, already more than a signed 32-bit number holds; two such lines also pass
    // the unsigned range.
    constexpr LONGLONG kLineBytes = 3LL << 30;
    CLineList list(10);
    list.AddLine(std::make_shared<HeavyLine>(kLineBytes));
    list.AddLine(std::make_shared<HeavyLine>(kLineBytes));
    const LONGLONG slots = LONGLONG{8} * 2;  // two lines in a vector grown one at a time
    EXPECT_EQ(list.GetMemoryUsage(), 2 * kLineBytes + slots);
    EXPECT_EQ(list.Clone()->GetMemoryUsage(), 2 * kLineBytes + slots);
}

TEST(LineList, MemoryFigureIsCachedUntilLinesAreAdded)
{
    CLineList list(10);
    list.AddLine(MakeLine(1, u"a text long enough to live outside the string"));
    // This call fills the cache. Without it, the second reading would not show whether AddLine
    // discards an old figure.
    const LONGLONG one = list.GetMemoryUsage();
    EXPECT_GT(one, 0);
    list.AddLine(MakeLine(2, u"another text long enough to live outside the string"));
    const LONGLONG two = list.GetMemoryUsage();
    EXPECT_GT(two, one);
    list.Clear(true);
    EXPECT_EQ(list.GetMemoryUsage(), 0);
}

TEST(LineList, CloneHoldsClonesOfTheLines)
{
    TestParent parent;
    CLineList list(2);
    list.SetParentMutex(&parent);
    const auto line = MakeLine(4, u"four");
    list.AddLine(line);
    list.AddLine(FileNameLine());
    list.AddLine(MakeLine(5));
    list.AddLine(MakeLine(6));

    const auto clone = list.Clone();
    ASSERT_EQ(clone->GetCount(), 2);
    EXPECT_NE(clone->GetAt(0), line);
    EXPECT_EQ(clone->GetAt(0)->GetText(), u"four");
    EXPECT_NE(clone->GetFileNameLine(), list.GetFileNameLine());
    EXPECT_FALSE(clone->IsAccepting());
    // Read right before the call, because the calls on the clone above take the same lock and
    // raise the counter.
    const int locksBefore = parent.locks;
    clone->GetCount();
    EXPECT_EQ(parent.locks, locksBefore + 1) << "the clone locks through the same parent";
}

// A blocked operation cannot finish while the lock is held, so a longer wait would not make the
// test fail; it would only cost time, once for each of the six operations.
constexpr auto kBlockedFor = std::chrono::milliseconds(100);

TEST(LineList, LockedOperationsWaitForTheParentsLock)
{
    TestParent parent;
    CLineList list(10);
    list.SetParentMutex(&parent);
    list.AddLine(MakeLine(1));
    const std::pair<const char*, std::function<void()>> locking[] = {
        {"AddLine", [&] { list.AddLine(MakeLine(2)); }},
        {"GetCount", [&] { list.GetCount(); }},
        {"GetAt", [&] { list.GetAt(0); }},
        {"GetHitCount", [&] { list.GetHitCount(); }},
        {"GetMemoryUsage", [&] { list.GetMemoryUsage(); }},
        {"Clear", [&] { list.Clear(false); }},
    };
    for (const auto& [name, operation] : locking) {
        SCOPED_TRACE(name);
        std::unique_lock held(parent.mutex);
        auto done = std::async(std::launch::async, operation);
        EXPECT_EQ(done.wait_for(kBlockedFor), std::future_status::timeout);
        EXPECT_TRUE(list.IsAccepting()) << "the accepting flag is read without the lock";
        // Must come before get, which would otherwise wait for an operation that is itself waiting
        // for this lock.
        held.unlock();
        done.get();
    }
}

TEST(LineList, AcceptingTurnsOffOnlyOnceTheListIsFull)
{
    constexpr int kLimit = 50;
    TestParent parent;
    CLineList list(kLimit);
    list.SetParentMutex(&parent);
    std::thread writer([&] {
        // Offers 100 lines to a list of 50, so the list is sure to fill up, which ends the loop
        // below.
        for (int number = 1; number <= 2 * kLimit; ++number)
            list.AddLine(MakeLine(number));
    });
    bool sawFull = false;
    while (!sawFull) {
        const int count = list.GetCount();
        EXPECT_LE(count, kLimit);
        if (!list.IsAccepting()) {
            // Whoever sees the flag off must find the list full. If AddLine cleared the flag
            // before storing the last line, a count of 49 could show here.
            EXPECT_EQ(list.GetCount(), kLimit);
            sawFull = true;
        }
    }
    writer.join();
    EXPECT_EQ(list.GetLast()->GetLineNumber(), kLimit);
}

}  // namespace

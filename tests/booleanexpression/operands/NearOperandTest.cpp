// Expressions with NEAR and line ranges over small files: the cases that a step-for-step reading of
// the rules gets wrong, in both widths, collecting or not.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "OperandTestSupport.h"
#include "ReferenceEvaluator.h"
#include "common/LogCapture.h"

namespace operands_test {
namespace {

// Runs NEAR expressions over small files and compares the verdicts with expected ones. Each table
// entry is checked against CReferenceEvaluator first and then against the operand tree in the
// configurations of kConfigs, so a wrong entry shows up apart from a wrong tree. File cases have
// one verdict, taken after the last line; line cases have one for each line. The remaining tests
// drive a tree through RunFile or CLineFeeder and look at what it keeps or reports: leftovers
// between files, line statuses, reach, hit statuses, running time and log entries.
struct FileCase {
    const char* name;
    Expr e;
    std::vector<std::u16string> lines;
    int breakLength;
    bool matched;
};

TEST(NearOperand, FileModeCases)
{
    // Distance counts the characters between two hits, line breaks included. With a break of 1, a
    // ends at 1 and b starts at 2: the gap of 1 satisfies NEAR:1. A break of 2 moves b to 3, and
    // the gap of 2 fails. In the second case b starts at 10, 9 past the end of a, so NOT NEAR:4
    // holds.
    const FileCase cases[] = {
        {"a NOT NEAR:4 b, the pair straddling offset -1", Near(T(u"a"), Not(T(u"b")), 4), {u"x", u"a", u"b"}, 2, false},
        {"a NOT NEAR:4 b, right hit far", Near(T(u"a"), Not(T(u"b")), 4), {u"a", u"xxxxxxx", u"b"}, 1, true},
        {"NOT NEAR whose right side comes a line later", Near(T(u"a"), Not(T(u"b")), 3), {u"a", u"b"}, 1, false},
        {"LINES:1 (a NEAR:5 b), settled when the range passes",
         Lines(All({Near(T(u"a"), T(u"b"), 5)}), 1, 1),
         {u"a b", u"x"},
         1,
         true},
        {"a NOT NEAR:5 (b NEAR:5 c)", Near(T(u"a"), Not(Near(T(u"b"), T(u"c"), 5)), 5), {u"a b c"}, 1, false},
        {"c NEAR:2 (a b), the group spanning three lines",
         Near(T(u"c"), All({T(u"a"), T(u"b")}), 2),
         {u"a", u"c", u"b"},
         1,
         true},
        {"(a b) NEAR:2 c, the group on the left",
         Near(All({T(u"a"), T(u"b")}), T(u"c"), 2),
         {u"a", u"c", u"b"},
         1,
         true},
        {"a NEAR:1 b across a line break", Near(T(u"a"), T(u"b"), 1), {u"a", u"b"}, 1, true},
        {"a NEAR:1 b across a two-character break", Near(T(u"a"), T(u"b"), 1), {u"a", u"b"}, 2, false},
        {"a b on lines 1 and 5", All({T(u"a"), T(u"b")}), {u"a", u"x", u"x", u"x", u"b"}, 1, true},
        {"a NOT b, b found first", All({T(u"a"), Not(T(u"b"))}), {u"x", u"x", u"b", u"a"}, 1, false},
        {"NOT b without b", All({Not(T(u"b"))}), {u"x", u"y"}, 1, true},
        {"a OR b", Any({T(u"a"), T(u"b")}), {u"a", u"x"}, 1, true},
        {"NOT (a OR b)", All({Not(Any({T(u"a"), T(u"b")}))}), {u"x", u"a", u"x"}, 1, false},
        {"LINES:5-7 (NOT a) in a shorter file", All({Lines(All({Not(T(u"a"))}), 5, 7)}), {u"x"}, 1, true},
    };
    for (const auto& c : cases) {
        // ASSERT ends the test at an entry the reference contradicts, before the tree is measured
        // against it.
        ASSERT_EQ(CReferenceEvaluator(c.lines, c.breakLength).FileVerdict(c.e), c.matched) << c.name;
        for (const auto& config : kConfigs)
            EXPECT_EQ(FileMatches(config, c.e, c.lines, c.breakLength), c.matched)
                << c.name << (config.wide ? ", wide" : ", narrow") << (config.collect ? ", collecting" : "");
    }
}

struct LineCase {
    const char* name;
    Expr e;
    std::vector<std::u16string> lines;
    // One entry for each of lines, in the same order; the vector comparison also fails on a
    // different length.
    std::vector<bool> verdicts;
};

TEST(NearOperand, LineModeCases)
{
    const LineCase cases[] = {
        {"a NOT NEAR:5 LINES:1 b: the range's hits do not outlive their line",
         Near(T(u"a"), Not(Lines(T(u"b"), 1, 1)), 5),
         {u"b", u"a"},
         {false, true}},
        {"the same with a NEAR as the ranged side",
         Near(T(u"a"), Not(Lines(Near(T(u"b"), T(u"c"), 1), 1, 1)), 5),
         {u"b c", u"a"},
         {false, true}},
        {"the same with a group as the ranged side",
         Near(T(u"a"), Not(Lines(Any({T(u"b"), T(u"c")}), 1, 1)), 5),
         {u"b", u"a"},
         {false, true}},
        {"alpha NEAR:1 beta, either order",
         Near(T(u"alpha"), T(u"beta"), 1),
         {u"alpha beta", u"beta alpha", u"alpha  beta", u"alpha"},
         {true, true, false, false}},
        {"a NOT NEAR:2 b",
         Near(T(u"a"), Not(T(u"b")), 2),
         {u"a b xxxxxxx a", u"a b", u"a", u"b"},
         {true, false, true, false}},
        {"LINES:2 a", All({Lines(T(u"a"), 2, 2)}), {u"a", u"a", u"a"}, {false, true, false}},
        {"NOT LINES:2 a", All({Not(Lines(T(u"a"), 2, 2))}), {u"a", u"a", u"x"}, {true, false, true}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(CReferenceEvaluator(c.lines, 1).LineVerdicts(c.e), c.verdicts) << c.name;
        for (const auto& config : kConfigs)
            EXPECT_EQ(LineVerdicts(config, c.e, c.lines), c.verdicts)
                << c.name << (config.wide ? ", wide" : ", narrow") << (config.collect ? ", collecting" : "");
    }
}

using FileTree = Tree<CCharFuncW, true>;
using LineTree = Tree<CCharFuncW, false>;

// Used as a temporary: the tree from Root has to go on working after the builder is gone.
CTreeBuilder<FileTree> FileBuilder()
{
    return CTreeBuilder<FileTree>(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
}

TEST(NearOperand, NothingOfOneFileReachesTheNext)
{
    // One tree serves every file here. A b left over from the first file, at offset 2, would lie 1
    // from the a of the second and give a false match.
    auto root = FileBuilder().Root(Near(T(u"a"), T(u"b"), 3));
    EXPECT_FALSE(RunFile<FileTree>(*root, {u"x b"}, false).matched);
    EXPECT_FALSE(RunFile<FileTree>(*root, {u"a"}, false).matched);
    EXPECT_TRUE(RunFile<FileTree>(*root, {u"a b"}, false).matched);

    // A file given up before its end leaves a passing pair waiting; the next file must not inherit it.
    root->Reset();
    // Fed by hand, because RunFile would call Complete at the end and so finish the file.
    CLineFeeder<CCharFuncW> unfinished(false, 1);
    const auto& line = unfinished.Next(u"a b");
    EXPECT_FALSE(root->Evaluate(line, unfinished.Text()));
    EXPECT_FALSE(RunFile<FileTree>(*root, {u"x"}, false).matched);
}

TEST(NearOperand, LineStatusKeepsToTheNearsOwnRange)
{
    auto root = FileBuilder().Root(Lines(Near(T(u"a"), Not(T(u"b")), 1), 2, 2));
    const auto run = RunFile<FileTree>(*root, {u"a", u"a"}, true);
    EXPECT_EQ(run.statuses[0], LineStatus::NoMatch);
    // The status is taken while lines are still being read, run.matched only after Complete, when
    // no b has turned up.
    EXPECT_EQ(run.statuses[1], LineStatus::Pending);
    EXPECT_TRUE(run.matched);
}

TEST(NearOperand, ReachCoversSidesThatSpanLines)
{
    auto spanning = FileBuilder().Root(Near(T(u"c"), All({T(u"a"), T(u"b")}), 2));
    RunFile<FileTree>(*spanning, {u"a", u"ccc", u"b"}, false);
    // The reach exceeds the written distance when a side spans lines: twice the 2, plus 3, the
    // length of ccc. The plain pair below is fed ccc as well and keeps its 5.
    EXPECT_EQ(spanning->GetReach(), 2 * 2 + 3);
    auto plain = FileBuilder().Root(Near(T(u"c"), T(u"a"), 5));
    RunFile<FileTree>(*plain, {u"a", u"ccc"}, false);
    EXPECT_EQ(plain->GetReach(), 5);
}

TEST(NearOperand, PassingPairsConfirmTheirHits)
{
    CTreeBuilder<LineTree> builder(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
    auto root = builder.Root(Near(T(u"a"), T(u"b"), 1));
    CLineFeeder<CCharFuncW> feeder(true, 1);
    // The hits are a at 0, b at 2 and a at 8. The first two have a gap of 1 and pass; from the end
    // of b at 3 to the last a it is 5, too far.
    const auto& line = feeder.Next(u"a b xxx a");
    ASSERT_TRUE(root->Evaluate(line, feeder.Text()));
    std::vector<std::pair<int, int>> statuses;
    for (const auto& hit : line->HitList())
        statuses.emplace_back(hit->GetStart(), hit->GetStatus());
    // In hit list order, which is not by position: both a hits come before the b.
    const std::vector<std::pair<int, int>> expected = {
        {0, HitStatus::Confirmed}, {8, HitStatus::Provisional}, {2, HitStatus::Confirmed}};
    EXPECT_EQ(statuses, expected);
}

// Ten thousand hits a side on one line: every pair near the other side is found, quickly.
TEST(NearOperand, ManyHitsStayRightAndQuick)
{
    // Each a has its b one character on, so all 20000 hits are confirmed. Trying every a with
    // every b would take 100 million comparisons.
    constexpr int kPairs = 10000;
    std::u16string text;
    for (int i = 0; i < kPairs; ++i)
        text += u"a b ";
    CTreeBuilder<LineTree> builder(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
    auto root = builder.Root(Near(T(u"a"), T(u"b"), 1));
    CLineFeeder<CCharFuncW> feeder(true, 1);
    const auto& line = feeder.Next(text);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(root->Evaluate(line, feeder.Text()));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    int confirmed = 0;
    for (const auto& hit : line->HitList())
        confirmed += hit->GetStatus() == HitStatus::Confirmed;
    EXPECT_EQ(confirmed, 2 * kPairs);
    RecordProperty("milliseconds",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    EXPECT_LT(elapsed, std::chrono::seconds(10));

    auto notNear = builder.Root(Near(T(u"a"), Not(T(u"b")), 1));
    // line refers to the feeder's one pooled line, so Next refills it in place and the reference
    // stays good.
    feeder.Next(text);
    EXPECT_FALSE(notNear->Evaluate(line, feeder.Text()));
    // text ends in a space, so with five more there are 6 characters between the last b and the
    // new a.
    feeder.Next(text + u"     a");
    EXPECT_TRUE(notNear->Evaluate(line, feeder.Text()));
}

TEST(NearOperand, BudgetMetIsReportedOnceAndTheSearchGoesOn)
{
    // 300 a and 300 b make 90000 possible groups, and in a text of 1201 characters all of them lie
    // within 5000 of the c.
    std::u16string text;
    for (int i = 0; i < 300; ++i)
        text += u"a ";
    for (int i = 0; i < 300; ++i)
        text += u"b ";
    text += u"c";
    LogCapture log;
    ASSERT_TRUE(log.HasLog());
    CTreeBuilder<LineTree> builder(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
    auto root = builder.Root(Near(All({T(u"a"), T(u"b")}), T(u"c"), 5000));
    CLineFeeder<CCharFuncW> feeder(true, 1);
    EXPECT_TRUE(root->Evaluate(feeder.Next(text), feeder.Text()));
    // The same load again: the match must still be found, and the log must not grow.
    EXPECT_TRUE(root->Evaluate(feeder.Next(text), feeder.Text()));
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].text.find(u"budget"), std::u16string::npos);
}

}  // namespace
}  // namespace operands_test

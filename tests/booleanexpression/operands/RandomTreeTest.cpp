// Operand trees of random expressions checked against the obvious evaluator: both widths, both modes,
// collecting or not, one tree over several files.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "OperandTestSupport.h"
#include "ReferenceEvaluator.h"

namespace operands_test {
namespace {

// One generator serves the whole run, so each expression and file depends on all draws before it.
// Adding or moving a draw changes every later case.
constexpr unsigned kSeed = 20240611;
constexpr int kExpressions = 3000;
constexpr int kFilesPerTree = 3;
// Few short lines, few letters and small distances make hits, overlaps and near misses frequent.
constexpr int kMaxLines = 6;
constexpr int kMaxLineLength = 10;
constexpr int kMaxDistance = 5;
constexpr int kMaxRangeLine = 5;
// The second space doubles the weight of blanks, and x occurs in no word. The array also holds a
// terminating zero, which is why File draws indexes up to size - 2, here 7 - 2 = 5.
constexpr char16_t kAlphabet[] = u"abcx  ";
// ab shares its start with a and its end with b, which yields overlapping hits and hits with equal
// starts.
const std::u16string kWords[] = {u"a", u"b", u"c", u"ab"};

class CExprGenerator {
public:
    explicit CExprGenerator(unsigned seed) : rng_(seed) {}

    Expr Top()
    {
        Expr top = Group(Chance(50) ? Expr::Kind::All : Expr::Kind::Any, {});
        const int parts = Between(1, 3);
        for (int i = 0; i < parts; ++i)
            top.parts.push_back(Operand(2));
        return top;
    }

    std::vector<std::u16string> File()
    {
        std::vector<std::u16string> lines(Between(1, kMaxLines));
        for (auto& line : lines) {
            const int length = Between(0, kMaxLineLength);
            for (int i = 0; i < length; ++i)
                line.push_back(kAlphabet[Between(0, static_cast<int>(std::size(kAlphabet)) - 2)]);
        }
        return lines;
    }

    // The break counts in file positions, so its length shifts the distance between hits on
    // different lines.
    int BreakLength() { return Between(1, 2); }

private:
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    Expr Word() { return T(kWords[Between(0, static_cast<int>(std::size(kWords)) - 1)]); }

    Expr MaybeRanged(Expr e, int percent)
    {
        if (!Chance(percent))
            return e;
        // A range may lie beyond the end of the file: 5 to 7 selects no line of a file with three.
        const int first = Between(1, kMaxRangeLine);
        const int last = Chance(30) ? Expr::kOpenEnd : first + Between(0, 2);
        return Lines(std::move(e), first, last);
    }

    Expr Operand(int depth)
    {
        const int pick = Between(1, 100);
        Expr e;
        // Depth 0 always gives a word, which ends the recursion. NEAR sides are built without
        // Operand, so they need no depth.
        if (pick <= 45 || depth == 0) {
            e = Word();
        } else if (pick <= 70) {
            e = Group(Chance(50) ? Expr::Kind::All : Expr::Kind::Any, {});
            const int parts = Between(2, 3);
            for (int i = 0; i < parts; ++i)
                e.parts.push_back(Operand(depth - 1));
        } else {
            e = NearOperand();
        }
        if (Chance(25))
            e = Not(std::move(e));
        return MaybeRanged(std::move(e), 15);
    }

    // The sides a NEAR measures: terms, groups of terms, a NEAR of terms. A NOT NEAR measures single
    // hits on its left.
    Expr NearOperand()
    {
        const bool notNear = Chance(30);
        // A NOT NEAR gets a left side without AND or NEAR, whose combinations would hold more than
        // one hit. OR stays allowed, as each of its combinations is a single hit.
        Expr left = Side(!notNear);
        Expr right = Side(true);
        if (notNear)
            right = Not(std::move(right));
        // A drawn 0 is no distance of its own: the reference evaluator replaces it with
        // kDefaultNearDistance.
        return Near(std::move(left), std::move(right), Between(0, kMaxDistance));
    }

    Expr Side(bool combining) { return MaybeRanged(SideOperand(combining), 10); }

    Expr SideOperand(bool combining)
    {
        const int pick = Between(1, 100);
        if (pick <= 50)
            return MaybeRanged(Word(), 10);
        if (pick <= 70)
            return Any({MaybeRanged(Word(), 10), Word()});
        if (!combining)
            return Word();
        if (pick <= 90)
            return All({MaybeRanged(Word(), 10), Word()});
        return Near(Word(), Word(), Between(0, kMaxDistance));
    }

    std::mt19937 rng_;
};

std::string Describe(const std::vector<std::u16string>& lines, int breakLength)
{
    std::string text = "break " + std::to_string(breakLength) + ", lines:";
    // Narrowing by plain conversion loses nothing, because File draws from ASCII characters only.
    for (const auto& line : lines)
        text += " [" + std::string(line.begin(), line.end()) + "]";
    return text;
}

template <typename C>
void CheckOneTree(const Expr& e, CExprGenerator& generator, bool collect, int& failures)
{
    constexpr int kMaxReported = 10;
    auto criteria = std::make_shared<CTestCriteria>();
    auto terms = std::make_shared<CSearchTermMgr>();
    // Both trees are built once and then run over several files, so state left behind by one file
    // shows up as a wrong verdict on the next.
    auto lineRoot = CTreeBuilder<Tree<C, false>>(criteria, terms).Root(e);
    auto fileRoot = CTreeBuilder<Tree<C, true>>(criteria, terms).Root(e);
    for (int file = 0; file < kFilesPerTree; ++file) {
        const auto lines = generator.File();
        const int breakLength = generator.BreakLength();
        const CReferenceEvaluator reference(lines, breakLength);
        const auto lineVerdicts = RunLines<Tree<C, false>>(*lineRoot, lines, collect, breakLength);
        const bool fileVerdict = RunFile<Tree<C, true>>(*fileRoot, lines, collect, breakLength).matched;
        const bool lineOk = lineVerdicts == reference.LineVerdicts(e);
        const bool fileOk = fileVerdict == reference.FileVerdict(e);
        // failures rises only on a mismatch, by short circuit, and once per file even if both
        // modes are wrong. It is shared by all calls, so the limit of ten messages holds for the
        // whole run.
        if ((!lineOk || !fileOk) && ++failures <= kMaxReported)
            ADD_FAILURE() << (lineOk ? "file" : "line") << " mode, " << (C::kWide ? "wide" : "narrow")
                          << (collect ? ", collecting" : "") << ": " << Narrow(lineRoot->GetText(false).view())
                          << " -- " << Describe(lines, breakLength);
    }
}

TEST(RandomTrees, AgreeWithTheObviousEvaluator)
{
    CExprGenerator generator(kSeed);
    int failures = 0;
    for (int i = 0; i < kExpressions; ++i) {
        const Expr e = generator.Top();
        // The configurations share the expression but not the files, since each call draws its
        // own.
        for (const auto& config : kConfigs) {
            if (config.wide)
                CheckOneTree<CCharFuncW>(e, generator, config.collect, failures);
            else
                CheckOneTree<CCharFuncA>(e, generator, config.collect, failures);
        }
    }
    // Also counts the mismatches beyond the reported ones, so the total shows how widespread a
    // failure is.
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace operands_test

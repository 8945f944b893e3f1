// After a found line the engine removes the hits of the terms outside the match, found among the terms
// the line holds hits of: on random trees and lines, they must be the terms the whole tree's walk lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "OperandTestSupport.h"
#include "Wordmill/booleanexpression/OperandVisitors.h"

namespace operands_test {
namespace {

constexpr unsigned kSeed = 20261230;
constexpr int kExpressions = 1500;
constexpr int kLinesPerTree = 6;
constexpr int kMaxLineLength = 10;
constexpr int kMaxDistance = 4;
constexpr int kMaxDepth = 3;
constexpr char16_t kAlphabet[] = u"abcx ";
const std::u16string kWords[] = {u"a", u"b", u"c", u"ab", u"x"};
// Fewer lines than these with hits and terms outside the match would leave the comparison idle.
constexpr int kLeastLinesWithTermsOutside = 500;

class CGenerator {
public:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

    Expr Operand(int depth)
    {
        Expr e;
        const int pick = Between(1, 100);
        if (pick <= 45 || depth == 0) {
            e = T(kWords[static_cast<size_t>(Between(0, static_cast<int>(std::size(kWords)) - 1))]);
        } else if (pick <= 80) {
            e = Group(Chance(50) ? Expr::Kind::All : Expr::Kind::Any, {});
            const int parts = Between(2, 3);
            for (int i = 0; i < parts; ++i)
                e.parts.push_back(Operand(depth - 1));
        } else {
            e = Near(Operand(0), Operand(0), Between(0, kMaxDistance));
        }
        return Chance(25) ? Not(std::move(e)) : e;
    }

    std::u16string Line()
    {
        std::u16string line;
        const int length = Between(0, kMaxLineLength);
        for (int i = 0; i < length; ++i)
            line.push_back(kAlphabet[Between(0, static_cast<int>(std::size(kAlphabet)) - 2)]);
        return line;
    }

private:
    std::mt19937 rng_{kSeed};
};

std::set<int> HitTerms(const CTextLineHits& hits)
{
    std::set<int> indexes;
    for (const auto& hit : hits)
        if (hit->GetTerm())
            indexes.insert(hit->GetTerm()->GetIndex());
    return indexes;
}

// Compares the two on every line, found or not, with the tree's results as evaluation left them and
// with the root set as matched, as the engine sets it. Counts the lines where terms were outside.
template <typename C>
void CompareOnOneTree(const Expr& e, CGenerator& generator, int& linesWithTermsOutside)
{
    using T = Tree<C, false>;
    auto root = CTreeBuilder<T>(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>()).Root(e);
    const CTermPlaces places(root.get());
    CLineFeeder<C> feeder(true, 1);
    std::vector<int> outside;
    for (int l = 0; l < kLinesPerTree; ++l) {
        const std::u16string text = generator.Line();
        const auto& line = feeder.Next(text);
        if (root->Evaluate(line, feeder.Text()))
            root->SetRawResult(true);
        root->GetLineStatus(line, feeder.Text());
        const CTextLineHits& hits = line->HitList();
        const std::set<int> held = HitTerms(hits);

        CExtractTermListVisitor visitor(true);
        visitor.VisitExpression(root.get());
        std::set<int> expected;
        for (const int index : visitor.GetTermIndexes())
            if (held.count(index))
                expected.insert(index);

        places.TermsOutsideMatch(hits, outside);
        const std::set<int> got(outside.begin(), outside.end());
        ASSERT_EQ(got.size(), outside.size()) << "an index named twice";
        ASSERT_EQ(got, expected) << Narrow(root->GetText(false).view()) << " over [" << Narrow(text) << "]"
                                 << (C::kWide ? ", wide" : ", narrow");
        linesWithTermsOutside += expected.empty() ? 0 : 1;
    }
}

TEST(TermPlaces, NameTheTermsOfHitsThatTheWholeWalkListsOnRandomTrees)
{
    CGenerator generator;
    int linesWithTermsOutside = 0;
    for (int i = 0; i < kExpressions; ++i) {
        Expr top = Group(generator.Chance(50) ? Expr::Kind::All : Expr::Kind::Any, {});
        const int parts = generator.Between(1, 3);
        for (int p = 0; p < parts; ++p)
            top.parts.push_back(generator.Operand(kMaxDepth));
        CompareOnOneTree<CCharFuncA>(top, generator, linesWithTermsOutside);
        CompareOnOneTree<CCharFuncW>(top, generator, linesWithTermsOutside);
        if (testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_GT(linesWithTermsOutside, kLeastLinesWithTermsOutside);
}

}  // namespace
}  // namespace operands_test

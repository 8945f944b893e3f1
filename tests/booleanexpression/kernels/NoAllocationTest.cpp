// A line that does not match costs no allocation, once the line object and the thread are warm.

#include <gtest/gtest.h>

#include "Wordmill/booleanexpression/BasicWildcardFind.h"
#include "Wordmill/booleanexpression/BoostRegExpEngine.h"
#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/booleanexpression/LikeOperandEngine.h"
#include "Wordmill/booleanexpression/PlainTextEngine.h"
#include "Wordmill/booleanexpression/PlainTextFind.h"
#include "Wordmill/booleanexpression/RegExOperandEngine.h"
#include "Wordmill/booleanexpression/WholeWordFind.h"
#include "booleanexpression/kernels/KernelTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using namespace kernels_test;
using namespace BOOLEANEXPRESSION;

// Enough repeats that an allocation made now and then, and not on each search, still shows in the
// count.
constexpr int kRounds = 50;
// Holds near misses on purpose: "running" contains run but not as a whole word, and "jumps" begins
// like <j*z> but has no z before the blank.
const char16_t kText[] = u"the quick brown fox jumps over the lazy dog and keeps running far away";

// Runs the search once to warm up, then counts the allocations of many more.
template <typename Search>
long AllocationsOf(Search&& search)
{
    // Whatever the first search sets up and keeps is allocated here, before the counter exists,
    // and so is not counted.
    search();
    test_support::AllocationCounter counter;
    for (int i = 0; i < kRounds; ++i)
        search();
    return counter.Count();
}

template <typename C>
void CheckTermEngines()
{
    const auto criteria = std::make_shared<CMatchCriteria>();
    Terms terms;
    const auto term = terms.Term(u"T");
    const auto text = C::FromWide(CStringW(kText));
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = std::make_shared<CSearchLine>(true);
    // Asks for the hit list in advance, so that creating it cannot fall into a counted search.
    line->HitList();

    const CPlainTextEngine<C, CPlainTextFind<C>> plain(C::FromWide(u"zebra"), false, criteria, term);
    const CPlainTextEngine<C, CWholeWordFind<C>> word(C::FromWide(u"run"), false, criteria, term);
    const CPlainTextEngine<C, CBasicWildcardFind<C, WildcardGap::Word>> wildcard(C::FromWide(u"<j*z>"), false, criteria,
                                                                                 term);
    CLikeOperandEngine<C> like(C::FromWide(u"qqqqq zzzzz"), false, criteria, term);
    CRegExOperandEngine<C> regex(C::FromWide(u"z[aeiou]+b"), false, criteria, term);
    // The text is converted beforehand and captured by reference, so the lambda adds no allocation
    // of its own.
    EXPECT_EQ(AllocationsOf([&] { plain.GetLineStatus(line, text); }), 0) << "plain";
    EXPECT_EQ(AllocationsOf([&] { word.GetLineStatus(line, text); }), 0) << "whole word";
    EXPECT_EQ(AllocationsOf([&] { wildcard.GetLineStatus(line, text); }), 0) << "wildcard";
    EXPECT_EQ(AllocationsOf([&] { like.GetLineStatus(line, text); }), 0) << "like";
    EXPECT_EQ(AllocationsOf([&] { regex.GetLineStatus(line, text); }), 0) << "regex";
    // A hit here would mean that a search counted above had matched, and the counts would not be
    // about lines without a match.
    EXPECT_EQ(HitCount(*line), 0u);
}

TEST(NoAllocation, NarrowTermEnginesOnALineWithoutTheirTerm)
{
    CheckTermEngines<CCharFuncA>();
}

TEST(NoAllocation, WideTermEnginesOnALineWithoutTheirTerm)
{
    CheckTermEngines<CCharFuncW>();
}

TEST(NoAllocation, RegexEngineOnLinesThatDoNotMatchOrDoNotCollect)
{
    Terms terms;
    CBoostRegExpEngine engine(true, false);
    // The text contains fox and a blank but no digit after them, so the expression has a place to
    // begin and still fails.
    ASSERT_EQ(engine.SetExpression(u"fox\\s+\\d", false, 0, nullptr, terms.get()), S_OK);
    for (const Width width : kBothWidths) {
        // The lines are made outside the counted calls. The two differ in whether they collect
        // hits, and neither may cost anything.
        const std::shared_ptr<INTERNAL_IFC::ISearchLine> quiet = MakeLine(width, kText, false);
        const std::shared_ptr<INTERNAL_IFC::ISearchLine> collecting = MakeLine(width, kText, true);
        EXPECT_EQ(AllocationsOf([&] { engine.MatchLine(quiet); }), 0) << NameOf(width);
        EXPECT_EQ(AllocationsOf([&] { engine.MatchLine(collecting); }), 0) << NameOf(width);
    }
}

}  // namespace

// A line on which no term occurs costs a tree no allocation, in either mode and width, collecting or
// not, once the line object is warm.

#include <gtest/gtest.h>

#include "OperandTestSupport.h"
#include "support/AllocationCounter.h"

namespace operands_test {
namespace {

// Feeds one tree the same line over and over, a line with none of the searched words, and expects
// no heap allocation. Busy describes the tree, AllocationsPerFile runs it for one mode and width,
// and the test goes through all eight combinations with collecting.
constexpr int kLines = 200;
const char16_t kQuietLine[] = u"the quick brown fox jumps over the lazy dog and keeps running far away";

Expr Busy()
{
    return Any({Near(T(u"zebra"), T(u"yak"), 2), All({T(u"gnu"), Not(T(u"owl"))}),
                Lines(Near(T(u"emu"), Not(Any({T(u"elk"), T(u"asp"), T(u"bat")})), 3), 1, 1000),
                Near(All({T(u"ant"), T(u"bee")}), T(u"cow"), 4)});
}

template <typename T>
long AllocationsPerFile(bool collect)
{
    CTreeBuilder<T> builder(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
    auto root = builder.Root(Busy());
    root->Reset();
    CLineFeeder<typename T::CharFunc> feeder(collect, 1);
    const auto step = [&] {
        const auto& line = feeder.Next(kQuietLine);
        root->Evaluate(line, feeder.Text());
        root->GetLineStatus(line, feeder.Text());
    };
    // One uncounted step lets buffers grow to the line's size; counting from the start would
    // include that.
    step();
    test_support::AllocationCounter counter;
    for (int i = 0; i < kLines; ++i)
        step();
    return counter.Count();
}

TEST(NoAllocation, QuietLinesCostNothing)
{
    for (const bool collect : {false, true}) {
        EXPECT_EQ((AllocationsPerFile<Tree<CCharFuncA, false>>(collect)), 0) << collect;
        EXPECT_EQ((AllocationsPerFile<Tree<CCharFuncW, false>>(collect)), 0) << collect;
        EXPECT_EQ((AllocationsPerFile<Tree<CCharFuncA, true>>(collect)), 0) << collect;
        EXPECT_EQ((AllocationsPerFile<Tree<CCharFuncW, true>>(collect)), 0) << collect;
    }
}

}  // namespace
}  // namespace operands_test

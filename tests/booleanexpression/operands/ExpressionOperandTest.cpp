// Expression nodes: which children a line walks, inactivity by line ranges, collecting hits, the
// optimiser, copies, and the file-mode settlement.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OperandTestSupport.h"

namespace operands_test {
namespace {

using LineTree = Tree<CCharFuncW, false>;
using FileTree = Tree<CCharFuncW, true>;

// Holds one builder and one feeder for a test. Root replaces the feeder, so feed a tree before
// building the next one; otherwise its lines are counted from the start again.
template <typename T>
class NodeTest {
public:
    explicit NodeTest(int maxNearDistance = kDefaultNearDistance)
        : builder_(std::make_shared<CTestCriteria>(maxNearDistance), std::make_shared<CSearchTermMgr>())
    {
    }

    // A new tree, fed from a new file.
    std::shared_ptr<typename T::Node> Root(const Expr& e)
    {
        feeder_ = CLineFeeder<CCharFuncW>(false, 1);
        return builder_.Root(e);
    }
    // The node keeps ownership, so the pointer must not outlive it. The index is the position in
    // the built tree, which can differ from the order written in the expression.
    INTERNAL_IFC::IOperandBase* Child(typename T::Node& node, std::size_t i)
    {
        return node.GetChildOperands()[i].get();
    }
    // Each call feeds one more line and so moves the line number on, which the tests with line
    // ranges count on. Next must come before Text, which goes with the line just fed.
    bool Evaluate(typename T::Node& node, const char16_t* text)
    {
        const auto& line = feeder_.Next(text);
        return node.Evaluate(line, feeder_.Text());
    }

private:
    CTreeBuilder<T> builder_;
    CLineFeeder<CCharFuncW> feeder_{false, 1};
};

TEST(ExpressionOperand, AndStopsAtTheFirstFailureUnlessAChildNeedsEveryLine)
{
    NodeTest<LineTree> test;
    // The line "b" fails the first child, which decides the AND, so the second is left
    // unevaluated.
    auto plain = test.Root(All({T(u"a"), T(u"b")}));
    EXPECT_FALSE(test.Evaluate(*plain, u"b"));
    EXPECT_FALSE(test.Child(*plain, 1)->IsEvaluated());

    // The same failing line, but a NEAR child or a child with a line range makes the node walk all
    // its children.
    for (const Expr& e : {All({T(u"a"), T(u"b"), Near(T(u"c"), T(u"d"), 1)}), All({T(u"a"), Lines(T(u"b"), 1, 9)})}) {
        auto root = test.Root(e);
        test.Evaluate(*root, u"b");
        for (std::size_t i = 0; i < root->GetChildOperands().size(); ++i)
            EXPECT_TRUE(test.Child(*root, i)->IsEvaluated()) << i;
    }

    // An OR is already true after its first child here, yet the second is evaluated as well.
    auto any = test.Root(Any({T(u"a"), T(u"b")}));
    EXPECT_TRUE(test.Evaluate(*any, u"a"));
    EXPECT_TRUE(test.Child(*any, 1)->IsEvaluated());
}

TEST(ExpressionOperand, PassedRangeEndsAnAndNodeButNotANegatedChild)
{
    NodeTest<LineTree> test;
    auto ranged = test.Root(All({Lines(T(u"a"), 1, 1)}));
    EXPECT_TRUE(test.Evaluate(*ranged, u"a"));
    EXPECT_FALSE(test.Evaluate(*ranged, u"a"));
    EXPECT_FALSE(ranged->IsActive());
    EXPECT_FALSE(test.Child(*ranged, 0)->IsActive());

    // Once the range has passed, the text cannot be found and its negation holds, so the node must
    // stay active.
    auto negated = test.Root(All({Not(Lines(T(u"a"), 1, 1))}));
    EXPECT_FALSE(test.Evaluate(*negated, u"a"));
    EXPECT_TRUE(test.Evaluate(*negated, u"a"));
    EXPECT_TRUE(negated->IsActive());

    // The other side of the OR can still match after the range has passed.
    auto withOr = test.Root(Any({Lines(T(u"a"), 1, 1), T(u"b")}));
    test.Evaluate(*withOr, u"a");
    EXPECT_TRUE(test.Evaluate(*withOr, u"b"));
    EXPECT_TRUE(withOr->IsActive());
}

TEST(ExpressionOperand, CollectsHitsOnlyWhenItsAndChildrenHaveThem)
{
    NodeTest<LineTree> test;
    CLineFeeder<CCharFuncW> feeder(false, 1);
    // The line is "a" each time. The first AND lacks its 'b' and collects nothing; the negated 'b'
    // has no hits to give and does not hold the AND back.
    for (const auto& [expr, collects] : std::vector<std::pair<Expr, bool>>{
             {All({T(u"a"), T(u"b")}), false}, {Any({T(u"a"), T(u"b")}), true}, {All({T(u"a"), Not(T(u"b"))}), true}}) {
        auto root = test.Root(expr);
        const auto& line = feeder.Next(u"a");
        // Hits are tracked first, as CollectHits has nothing to gather before that.
        root->TrackHits(line, feeder.Text(), line->GetOffset(), 0);
        CProximityMgr manager;
        EXPECT_EQ(root->CollectHits(manager), collects) << Narrow(root->GetText(false).view());
    }
}

TEST(ExpressionOperand, OptimiserPutsTextFirstAndOrJoinedFirst)
{
    CTreeBuilder<LineTree> builder(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
    // Builds a fresh tree for each call because Optimize reorders the children in place. They are
    // added in the order NEAR, AND, OR, the reverse of the optimised one.
    const auto order = [&](bool keepOrder) {
        auto root = std::make_shared<LineTree::Node>(u"R");
        root->SetMatchCriteria(std::make_shared<CTestCriteria>());
        root->AddChild(builder.Build(Near(T(u"n"), T(u"m"), 1), KeywordType::And));
        root->AddChild(builder.Build(T(u"and"), KeywordType::And));
        root->AddChild(builder.Build(T(u"or"), KeywordType::Or));
        root->Optimize(keepOrder);
        return Narrow(root->GetText(false).view());
    };
    // The text shows the keyword that joins each child to those before it, so 'or' loses its OR
    // when it moves to the front.
    EXPECT_EQ(order(false), "or AND and AND (n NEAR m)");
    EXPECT_EQ(order(true), "(n NEAR m) AND and OR or");
}

TEST(ExpressionOperand, MaximumNearDistanceIsTheLargerOfTreeAndDefault)
{
    // The fourth row finds the larger of two distances inside a nested group. The last expects 10,
    // not 50: a NEAR inside another NEAR does not count towards the maximum.
    const struct {
        int defaultDistance;
        Expr e;
        int max;
    } cases[] = {
        {0, All({T(u"a")}), 0},
        {10, All({Near(T(u"a"), T(u"b"), 5)}), 10},
        {10, All({Near(T(u"a"), T(u"b"), 20)}), 20},
        {0, All({T(u"x"), Any({Near(T(u"a"), T(u"b"), 7), Near(T(u"a"), T(u"b"), 12)})}), 12},
        {0, All({Near(Near(T(u"a"), T(u"b"), 50), T(u"c"), 10)}), 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NodeTest<LineTree>(c.defaultDistance).Root(c.e)->GetMaxNearDistance(), c.max);
}

TEST(ExpressionOperand, CopyIsDeep)
{
    NodeTest<LineTree> test;
    auto root = test.Root(All({T(u"a"), Any({T(u"b"), Near(T(u"c"), T(u"d"), 2)})}));
    auto copy = std::dynamic_pointer_cast<LineTree::Node>(root->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetText(true), root->GetText(true));
    // The children are separate objects, while the match criteria are shared between the copy and
    // its source.
    EXPECT_NE(copy->GetChildOperands()[1], root->GetChildOperands()[1]);
    EXPECT_EQ(copy->GetMatchCriteria(), root->GetMatchCriteria());
    const std::vector<std::u16string> lines = {u"a c d", u"a b", u"a", u"c d"};
    // The copy runs first; state shared with the original would show as a difference in the second
    // run.
    EXPECT_EQ(RunLines<LineTree>(*copy, lines, true), RunLines<LineTree>(*root, lines, true));
}

TEST(ExpressionOperand, FileModeSettlesWhenNothingCanChange)
{
    NodeTest<FileTree> test;
    // In file mode the two texts may be on different lines: 'a' on the first leaves the node open,
    // 'b' on the second settles it.
    auto both = test.Root(All({T(u"a"), T(u"b")}));
    EXPECT_FALSE(test.Evaluate(*both, u"a"));
    EXPECT_FALSE(both->IsEvaluated());
    EXPECT_TRUE(test.Evaluate(*both, u"b"));
    EXPECT_TRUE(both->IsEvaluated());

    // Evaluate returns false although the result is already true, because 'b' has not been found
    // and the node is not settled.
    auto either = test.Root(Any({T(u"a"), T(u"b")}));
    EXPECT_FALSE(test.Evaluate(*either, u"a"));
    EXPECT_TRUE(either->GetResult());
    EXPECT_FALSE(either->IsEvaluated());

    // The negated group is written first but ends up behind the plain text. Unlike the OR above,
    // one hit settles it; the root follows on the next line, with a false result.
    auto negatedGroup = test.Root(All({Not(Any({T(u"a"), T(u"b")})), T(u"c")}));
    test.Evaluate(*negatedGroup, u"a");
    ASSERT_EQ(test.Child(*negatedGroup, 1)->GetType(), OperandType::Composite);
    EXPECT_TRUE(test.Child(*negatedGroup, 1)->IsEvaluated());
    EXPECT_FALSE(negatedGroup->IsEvaluated());
    test.Evaluate(*negatedGroup, u"x");
    EXPECT_TRUE(negatedGroup->IsEvaluated());
    EXPECT_FALSE(negatedGroup->GetResult());

    // A node without children is false, and setting its own result on it must leave it so.
    auto empty = std::make_shared<FileTree::Node>(u"R");
    EXPECT_FALSE(empty->GetResult());
    empty->SetResult(empty->GetResult());
    EXPECT_FALSE(empty->GetResult());
}

TEST(ExpressionOperand, ChildrenMoveIntoAGroupWithTheirFlags)
{
    NodeTest<LineTree> test;
    auto root = test.Root(All({T(u"a"), Lines(Near(T(u"b"), T(u"c"), 1), 1, 2)}));
    EXPECT_TRUE(root->HasCompositeChild() && root->ContainsNear() && root->HasConditionedChild());
    auto group = std::make_shared<LineTree::Node>(u"R:X9");
    // Ownership passes to the group, which works out its flags as children are added; the emptied
    // root must drop its own.
    for (auto& child : root->TakeChildren())
        group->AddChild(std::move(child));
    EXPECT_FALSE(root->HasCompositeChild() || root->ContainsNear() || root->HasConditionedChild());
    EXPECT_TRUE(group->HasCompositeChild() && group->ContainsNear() && group->HasConditionedChild());
    // The NEAR child is still last, so the move kept the order.
    EXPECT_EQ(group->TakeLastChild()->GetType(), OperandType::Composite);
    EXPECT_EQ(group->GetChildCount(), 1);
}

}  // namespace
}  // namespace operands_test

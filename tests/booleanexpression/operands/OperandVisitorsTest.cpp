// The visitors: default hit statuses, the largest NEAR distance, the text of a tree and the terms whose
// hits go after a match.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "OperandTestSupport.h"
#include "Wordmill/booleanexpression/OperandVisitors.h"

namespace operands_test {
namespace {

using LineTree = Tree<CCharFuncW, false>;

// Each test gets a new fixture, so the terms gathered in terms_ come from the trees of one test.
// The builder registers its terms with that manager, which is why a test can build a tree with
// Root and then ask terms_ about it.
class VisitorTest : public ::testing::Test {
protected:
    std::shared_ptr<LineTree::Node> Root(const Expr& e) { return builder_.Root(e); }
    // The state of every term by its text (the tests give every term its own text).
    std::map<std::u16string, int> States()
    {
        std::vector<std::shared_ptr<INTERNAL_IFC::ISearchTerm>> all;
        terms_->GetTerms(all);
        std::map<std::u16string, int> states;
        for (const auto& term : all)
            states[term->GetText().str()] = term->GetState();
        return states;
    }

    std::shared_ptr<CSearchTermMgr> terms_ = std::make_shared<CSearchTermMgr>();
    // Must stay below terms_: members are initialised in the order of their declaration, and the
    // builder takes terms_ in its initialiser.
    CTreeBuilder<LineTree> builder_{std::make_shared<CTestCriteria>(), terms_};
};

TEST_F(VisitorTest, DefaultStatusesFollowTheNears)
{
    // The tree is dropped at once; the states are read through terms_. c is the left side of a NOT
    // NEAR and so starts confirmed, like x and y outside the NEARs. The sides of a plain NEAR
    // start provisional, and so do d and e in the negated inner one.
    Root(All({T(u"x"), Near(T(u"a"), T(u"b"), 2), Near(T(u"c"), Not(Near(T(u"d"), T(u"e"), 1)), 2), T(u"y")}));
    const std::map<std::u16string, int> expected = {{u"x", HitStatus::Confirmed},   {u"a", HitStatus::Provisional},
                                                    {u"b", HitStatus::Provisional}, {u"c", HitStatus::Confirmed},
                                                    {u"d", HitStatus::Provisional}, {u"e", HitStatus::Provisional},
                                                    {u"y", HitStatus::Confirmed}};
    EXPECT_EQ(States(), expected);
}

TEST_F(VisitorTest, TextOfATree)
{
    const struct {
        Expr e;
        const char* text;
    } cases[] = {
        {Any({T(u"a"), T(u"b")}), "a OR b"},
        {All({T(u"x"), Any({T(u"a"), T(u"b")})}), "x AND (a OR b)"},
        {All({T(u"x"), Not(Any({T(u"a"), T(u"b")}))}), "x AND NOT (a OR b)"},
        {All({Not(T(u"a")), Lines(T(u"b"), 2, 5)}), "NOT a AND LINES:2-5 b"},
        {All({T(u"x"), All({T(u"y")})}), "x AND y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(Root(c.e)->GetText(false).view()), c.text);
}

TEST_F(VisitorTest, NodeWithoutTextAddsNothingNotEvenItsModifier)
{
    auto root = Root(All({T(u"x"), Not(Any({T(u"a"), T(u"b")}))}));
    auto* group = root->GetChildOperands()[1].get();
    std::vector<INTERNAL_IFC::IOperandBase*> members;
    group->GetChildren(members);
    // With both members emptied the OR group has no text left, so its NOT and the AND in front of
    // it have to go as well.
    for (auto* member : members)
        dynamic_cast<INTERNAL_IFC::IOperandText*>(member)->SetDisplayText(u"");
    EXPECT_EQ(root->GetText(false), u"x");
    EXPECT_EQ(FormatOperandText(root->GetChildOperands()[0].get(), false), u"x");
}

TEST_F(VisitorTest, TermsToRemoveAfterAMatch)
{
    auto root = Root(All({T(u"a"), Not(T(u"b")), Any({T(u"c"), T(u"d")}), Near(T(u"e"), T(u"f"), 1)}));
    CLineFeeder<CCharFuncW> feeder(true, 1);
    // e is at 4 and ends at 5, f starts at 6: a distance of 1, just within the NEAR. b is absent,
    // so NOT b holds.
    const auto& line = feeder.Next(u"a c e f");
    ASSERT_TRUE(root->Evaluate(line, feeder.Text()));
    // Set by hand, so that the same evaluated tree can be visited as matched here and as unmatched
    // further down.
    root->SetRawResult(true);
    const auto collected = [&](bool skipMatched) {
        CExtractTermListVisitor visitor(skipMatched);
        root->Accept(&visitor);
        std::vector<std::u16string> texts;
        for (const int index : visitor.GetTermIndexes()) {
            std::vector<std::shared_ptr<INTERNAL_IFC::ISearchTerm>> all;
            terms_->GetTerms(all);
            for (const auto& term : all)
                if (term->GetIndex() == index)
                    texts.push_back(term->GetText().str());
        }
        // Sorted because the order in which the visitor meets the terms is not under test.
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // d did not match and goes; NOT b held, so b stays like a and c; nothing below the NEAR goes.
    EXPECT_EQ(collected(true), (std::vector<std::u16string>{u"d"}));
    EXPECT_EQ(collected(false), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
    // With an unmatched root the skipping spares nothing: the list equals the one collected
    // without it, and e and f still stay out.
    root->SetRawResult(false);
    EXPECT_EQ(collected(true), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
}

}  // namespace
}  // namespace operands_test

// The parser instances: every kind, in its mode and in both widths, makes its own operands for plain
// terms, the modifiers' operands for modified ones, and nodes of the root's own class.

#include <gtest/gtest.h>

#include "ParserTestSupport.h"
#include "Wordmill/booleanexpression/NearOperand.h"

namespace parser_test {
namespace {

// Parses one fixed expression with many combinations of node template, character width and term
// kind, and checks the class or search type of each child of the root. Instance packs one
// combination into a single type, together with the search type that an unmodified term should get
// there. The typed suite passes each Instance to the test as TypeParam: Node and Kind choose the
// tree and its parser, while kPlainType serves only as the expected value.
template <template <typename> class NodeTemplate, typename C, typename KindT, int plainType>
struct Instance {
    using Node = NodeTemplate<C>;
    using Kind = KindT;
    // Template arguments cannot be named through TypeParam, so the value is offered again as a
    // member.
    static constexpr int kPlainType = plainType;
};

template <template <typename> class NodeTemplate, typename Kind, int plainType>
using BothWidths = testing::Types<Instance<NodeTemplate, CCharFuncA, Kind, plainType>,
                                  Instance<NodeTemplate, CCharFuncW, Kind, plainType>>;

using Instances =
    testing::Types<Instance<CExpressionOperandLine, CCharFuncA, PlainTextTerms, SearchType::PlainText>,
                   Instance<CExpressionOperandLine, CCharFuncW, PlainTextTerms, SearchType::PlainText>,
                   Instance<CExpressionOperandLine, CCharFuncA, LikeTerms, SearchType::Like>,
                   Instance<CExpressionOperandLine, CCharFuncW, LikeTerms, SearchType::Like>,
                   Instance<CExpressionOperandLine, CCharFuncA, WholeWordTerms, SearchType::WholeWord>,
                   Instance<CExpressionOperandLine, CCharFuncW, WholeWordTerms, SearchType::WholeWord>,
                   Instance<CExpressionOperandLine, CCharFuncA, FileNameWildcardTerms, SearchType::Wildcard>,
                   Instance<CExpressionOperandLine, CCharFuncW, FileNameWildcardTerms, SearchType::Wildcard>,
                   Instance<CExpressionOperandLine, CCharFuncA, BasicWildcardTerms, SearchType::Wildcard>,
                   Instance<CExpressionOperandLine, CCharFuncW, BasicWildcardTerms, SearchType::Wildcard>,
                   Instance<CExpressionOperandLine, CCharFuncA, RegexTerms, SearchType::RegularExpression>,
                   Instance<CExpressionOperandLine, CCharFuncW, RegexTerms, SearchType::RegularExpression>,
                   Instance<CExpressionOperandFile, CCharFuncA, IndexWildcardTerms, SearchType::Wildcard>,
                   Instance<CExpressionOperandFile, CCharFuncW, IndexWildcardTerms, SearchType::Wildcard>,
                   Instance<CExpressionOperandFile, CCharFuncA, LikeTerms, SearchType::Like>,
                   Instance<CExpressionOperandFile, CCharFuncW, LikeTerms, SearchType::Like>,
                   Instance<CExpressionOperandFile, CCharFuncA, WholeWordTerms, SearchType::WholeWord>,
                   Instance<CExpressionOperandFile, CCharFuncW, WholeWordTerms, SearchType::WholeWord>,
                   Instance<CExpressionOperandFile, CCharFuncA, RegexTerms, SearchType::RegularExpression>,
                   Instance<CExpressionOperandFile, CCharFuncW, RegexTerms, SearchType::RegularExpression>,
                   Instance<CExpressionOperandFile, CCharFuncA, PlainTextTerms, SearchType::PlainText>,
                   Instance<CExpressionOperandFile, CCharFuncW, PlainTextTerms, SearchType::PlainText>,
                   Instance<CExpressionOperandFile, CCharFuncA, BasicWildcardTerms, SearchType::Wildcard>,
                   Instance<CExpressionOperandFile, CCharFuncW, BasicWildcardTerms, SearchType::Wildcard>>;

// The fixture holds no state, since the test builds a tree of its own for each type.
template <typename I>
class ParserInstance : public testing::Test {
};
TYPED_TEST_SUITE(ParserInstance, Instances);

// Gives 0 for an operand that is not text, such as a group or a NEAR, so a child of the wrong
// class is compared as a number and not dereferenced as null.
int SearchTypeOf(INTERNAL_IFC::IOperandBase* operand)
{
    auto* text = dynamic_cast<INTERNAL_IFC::IOperandText*>(operand);
    return text ? text->GetSearchType() : 0;
}

TYPED_TEST(ParserInstance, MakesTheOperandsOfItsKindModeAndWidth)
{
    using Node = typename TypeParam::Node;
    using Mode = typename Node::ChildPtr::element_type;
    Tree<Node, typename TypeParam::Kind> tree;
    // Eight terms make six children: a, b, c and d stand alone, (e f) is one group and g NEAR h is
    // one operand. The group needs two terms, because (e) would collapse into the term itself.
    // Without an OR, the operands stay directly under the root in written order, which the indexes
    // below rely on.
    tree.Parse(u"a LIKE b REGEX c DOS d (e f) g NEAR h");
    std::vector<INTERNAL_IFC::IOperandBase*> children;
    // An assertion that ends the test, because the checks below index up to children[5].
    ASSERT_EQ(tree.root.GetChildren(children), 6);
    EXPECT_EQ(SearchTypeOf(children[0]), TypeParam::kPlainType);
    // A modifier overrides the kind for its own term only: with WholeWordTerms, a is WholeWord but
    // b is still Like.
    EXPECT_EQ(SearchTypeOf(children[1]), SearchType::Like);
    EXPECT_EQ(SearchTypeOf(children[2]), SearchType::RegularExpression);
    EXPECT_EQ(SearchTypeOf(children[3]), SearchType::DosExpression);
    EXPECT_NE(dynamic_cast<Node*>(children[4]), nullptr) << "a group is a node of the root's class";
    // The NEAR is a template over the element type of the node's ChildPtr, not over the node
    // class, so this cast ties it to the instance's mode and width.
    EXPECT_NE((dynamic_cast<CNearOperand<Mode>*>(children[5])), nullptr);
}

}  // namespace
}  // namespace parser_test

// Level 4 of the expression parser: OR binds more loosely than AND. At the first OR of a level, the
// run of two or more operands before it becomes one group node; each stretch after an OR is parsed as
// an alternative of its own, up to the next OR, and joins the level by OR. Included by the files that
// instantiate the parser.

#include "Wordmill/engine/ExpressionParser.h"

namespace BOOLEANEXPRESSION {

template <typename Node, typename Kind>
auto CExpressionParser<Node, Kind>::BuildOrGroup(Level& level, Position position, const OperatorPtr& pending)
    -> Position
{
    Node& node = level.node;
    if (node.GetChildCount() >= 2 && node.GetChildOperands().back()->GetOperatorType() != KeywordType::Or) {
        auto group = std::make_shared<Node>(MakeOperandId(node, kGroupOperandLetter));
        group->SetMatchCriteria(criteria_);
        // Moved one by one, the operands raise the group's child flags, which its evaluation reads;
        // the operands keep their operators and ids.
        for (auto& child : node.TakeChildren())
            group->AddChild(std::move(child));
        const Operand grouped{std::move(group), level.maxHeight + 1};
        level.maxHeight = 0;
        AddOperand(level, grouped, std::make_shared<COperator>(COperator::kOrGroup));
    }
    // The level that holds an alternative ends at the next OR; the level of the chain reads it again.
    if (level.stopAtOr && node.GetChildCount() > 0)
        return position;
    position.Step();
    Operand alternative;
    position = ParseSubExpression(level, position, /*stopAtOr=*/true, level.depth, &alternative);
    AddOperand(level, alternative, pending);
    return position;
}

}  // namespace BOOLEANEXPRESSION

// Level 4 of the expression parser: the tokens of a parenthesised group, or of the alternative after
// an OR, parsed into a node of their own. Included by the files that instantiate the parser.

#include "Wordmill/engine/ExpressionParser.h"

namespace BOOLEANEXPRESSION {

template <typename Node, typename Kind>
auto CExpressionParser<Node, Kind>::ParseSubExpression(Level& level, Position position, bool stopAtOr, int depth,
                                                       Operand* result) -> Position
{
    auto sub = std::make_shared<Node>(MakeOperandId(level.node, kGroupOperandLetter));
    Level inner{*sub, depth, level.nesting + 1, stopAtOr};
    position = BuildExpression(inner, position);
    const auto& children = sub->GetChildOperands();
    if (children.empty()) {
        *result = {};
        return position;
    }
    const auto* modifiers = children.front()->GetOperator()->GetModifiers();
    if (children.size() == 1 && (!modifiers || modifiers->empty())) {
        // A group of one operand is that operand: redundant parentheses collapse. One with modifiers
        // of its own stays in its node, as the caller gives what it attaches the caller's operator.
        *result = {children.front(), inner.maxHeight};
    } else {
        *result = {std::move(sub), inner.maxHeight + 1};
    }
    return position;
}

}  // namespace BOOLEANEXPRESSION

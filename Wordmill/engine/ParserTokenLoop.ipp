// Level 2 of the expression parser: the loop over the tokens of one level. Keywords gather in the
// pending operator until the next operand: AND, OR and NEAR as its main keyword (the last written
// counts), the others as modifiers. An OR hands over to BuildOrGroup at once. Included by the files
// that instantiate the parser.

#include "LanguageIds.h"
#include "Wordmill/engine/ExpressionParser.h"
#include "Wordmill/engine/OperandIdMarker.h"
#include "Wordmill/frame/LocalizedString.h"
#include "common/StringUtil.h"

namespace BOOLEANEXPRESSION {

template <typename Node, typename Kind>
auto CExpressionParser<Node, Kind>::BuildExpression(Level& level, Position position) -> Position
{
    CheckExpressionNesting(level.nesting);
    Node& node = level.node;
    // Filling a node again starts it afresh: no child, no child flags.
    node.TakeChildren();
    node.SetMatchCriteria(criteria_);
    auto pending = std::make_shared<COperator>();
    Text markerId;
    while (!position.AtEnd()) {
        const Position tokenStart = position;
        CStringT<Char> trimmed(position.Token());
        Text token = std::move(trimmed.Trim()).str();
        if (!token.empty()) {
            if (token.front() == ExpressionChars<Char>::kClose)
                return position;
            ParseOperandIdMarker(&token, &markerId);
            const CStringW keywordText = ToWide(token);
            const auto keyword = std::make_shared<CKeyword>();
            keyword->SetTypeFromToken(keywordText);
            if (keyword->GetType() == KeywordType::None) {
                position = CreateOperandFromToken(level, position, token, markerId, pending);
                markerId.clear();
                pending = std::make_shared<COperator>();
            } else {
                AddKeyword(*pending, keyword, keywordText);
                if (pending->GetType() == KeywordType::Or) {
                    position = BuildOrGroup(level, position, pending);
                    // Left on the OR: this level holds an alternative, and the one that holds the
                    // chain of alternatives reads the same OR next.
                    if (position == tokenStart)
                        return position;
                }
            }
        }
        if (position == tokenStart)
            position.Step();
    }
    return position;
}

template <typename Node, typename Kind>
void CExpressionParser<Node, Kind>::AddKeyword(COperator& pending, const std::shared_ptr<CKeyword>& keyword,
                                               const CStringW& token)
{
    const HRESULT hr = keyword->CompileParameter(token);
    if (FAILED(hr))
        FailParse(hr, FormatString(GetLocalizedString(TextId::BadKeywordParameter), token));
    const int type = keyword->GetType();
    // Of the main keywords written before an operand the last counts; the modifiers add up.
    if (type == KeywordType::And || type == KeywordType::Or || type == KeywordType::Near)
        pending.SetKeyword(keyword);
    else
        pending.AddModifier(keyword);
}

}  // namespace BOOLEANEXPRESSION

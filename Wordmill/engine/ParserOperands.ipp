// Level 3 of the expression parser: one operand from a token and the tokens that belong to it (a
// parenthesised group, a quoted phrase, a term with what is glued to it), of the class that its
// modifiers or the engine's kind ask for; NEAR around it; attaching it to the node; operand ids.
// Included by the files that instantiate the parser.

#include <algorithm>

#include "LanguageIds.h"
#include "Wordmill/booleanexpression/DOSExprOperandEngine.h"
#include "Wordmill/booleanexpression/LikeOperandEngine.h"
#include "Wordmill/booleanexpression/NearOperand.h"
#include "Wordmill/booleanexpression/RegExOperandEngine.h"
#include "Wordmill/booleanexpression/TextOperand.h"
#include "Wordmill/engine/ExpressionParser.h"
#include "Wordmill/frame/LocalizedString.h"
#include "common/StringUtil.h"

namespace BOOLEANEXPRESSION {

template <typename Node, typename Kind>
auto CExpressionParser<Node, Kind>::CreateOperandFromToken(Level& level, Position position, const Text& token,
                                                           const Text& markerId, OperatorPtr pending) -> Position
{
    Operand operand;
    if (!token.empty() && token.front() == ExpressionChars<Char>::kOpen) {
        const Position open = position;
        position.Step();
        position = ParseSubExpression(level, position, /*stopAtOr=*/false, level.depth + 1, &operand);
        if (position.AtEnd())
            FailParenthesis(open);
        position.Step();
    } else {
        Text term;
        bool quoted = false;
        position = ReadTerm(position, token, level.depth, &term, &quoted);
        if (!term.empty())
            operand = MakeTermOperand(level, std::move(term), quoted, markerId, *pending);
    }
    if (pending->GetType() == KeywordType::Near)
        MakeNearOperand(level, operand, pending);
    AddOperand(level, operand, pending);
    return position;
}

template <typename Node, typename Kind>
auto CExpressionParser<Node, Kind>::ReadTerm(Position position, const Text& token, int depth, Text* term, bool* quoted)
    -> Position
{
    using Chars = ExpressionChars<Char>;
    // A phrase written back with its id leaves the marker's token empty, directly before the quote.
    Position quote = position;
    if (token.empty())
        quote.Step();
    *quoted = token.empty() ? quote.Is(Chars::kQuote) : token.front() == Chars::kQuote;
    if (*quoted) {
        position = quote;
        position.Step();
        *term = position.Join(Chars::kQuoteStop);
        // A phrase never closed runs to the end of the expression.
        if (!position.AtEnd())
            position.Step();
        return position;
    }
    position.Step();
    const Text rest = position.Join(depth > 0 ? Chars::kTermStopInGroup : Chars::kTermStop);
    *term = token + rest;
    // A quotation opened inside the term is not cut by its blanks: the term runs on to its closing
    // quote, quotes included.
    if (!rest.empty() && rest.front() == Chars::kQuote && rest.find(Chars::kQuote, 1) == Text::npos) {
        *term += position.Join(Chars::kQuoteStop);
        if (!position.AtEnd()) {
            *term += position.Token();
            position.Step();
        }
    }
    return position;
}

template <typename Node, typename Kind>
auto CExpressionParser<Node, Kind>::MakeTermOperand(Level& level, Text term, bool quoted, const Text& markerId,
                                                    const COperator& pending) -> Operand
{
    using Chars = ExpressionChars<Char>;
    std::replace(term.begin(), term.end(), Chars::kEscapedQuote, Chars::kQuote);
    const CStringW wideTerm = ToWide(term);
    CStringW searchText = pending.GetModifierParameter();
    if (searchText.IsEmpty())
        searchText = wideTerm;
    // Both trees number their terms alike, so a term's id, and so its search term, is the same in
    // both. Even a file list takes one.
    const CStringW id = markerId.empty() ? MakeOperandId(level.node, kTextOperandLetter) : ToWide(markerId);
    const auto searchTerm = terms_->GetSearchTerm(id, searchText);
    constexpr int kTermHeight = 1;
    if (pending.HasModifier(KeywordType::Like))
        return {MakeTextOperand<CLikeOperandEngine<C>>(term, quoted, searchTerm), kTermHeight};
    if (pending.HasModifier(KeywordType::Regex))
        return {MakeTextOperand<CRegExOperandEngine<C>>(term, quoted, searchTerm), kTermHeight};
    if (pending.HasModifier(KeywordType::Dos))
        return {MakeTextOperand<CDOSExprOperandEngine<C>>(term, quoted, searchTerm), kTermHeight};
    if (pending.HasModifier(KeywordType::FileList))
        return ParseFileListOperand(level, wideTerm);
    return {MakeTextOperand<typename Kind::template Engine<C>>(term, quoted, searchTerm), kTermHeight};
}

template <typename Node, typename Kind>
template <typename Engine>
auto CExpressionParser<Node, Kind>::MakeTextOperand(const Text& term, bool quoted,
                                                    const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& searchTerm)
    -> OperandPtr
{
    return CTextOperand<Mode, Engine, C>::Make(typename C::StringType(term), quoted, criteria_, searchTerm);
}

template <typename Node, typename Kind>
void CExpressionParser<Node, Kind>::MakeNearOperand(Level& level, Operand& right, OperatorPtr& pending)
{
    // Checked before anything changes: the node keeps its children.
    if (level.node.GetChildCount() == 0 || !right.operand)
        FailParse(E_FAIL, GetLocalizedString(TextId::NearNeedsTwoSides));
    const Operand left{level.node.TakeLastChild(), level.lastHeight};
    // The modifiers written after NEAR belong to its right side: NOT there negates the right side only.
    right.operand->SetOperator(pending);
    right.operand->SetNegated(pending->HasModifier(KeywordType::Not));
    const CStringW id = MakeOperandId(level.node, kNearOperandLetter);
    const int distance = ParseNearDistance(pending->GetParameter());
    right = {std::make_shared<CNearOperand<Mode, C>>(id, left.operand, right.operand, criteria_, distance),
             std::max(left.height, right.height) + 1};
    // The NEAR takes the left side's place and joins the node as the left side did.
    pending = std::make_shared<COperator>(level.lastOperator);
}

template <typename Node, typename Kind>
void CExpressionParser<Node, Kind>::AddOperand(Level& level, const Operand& operand, const OperatorPtr& joining)
{
    Mode* const added = operand.operand.get();
    if (!added)
        return;
    if (added->GetType() == OperandType::Text) {
        auto* const text = dynamic_cast<INTERNAL_IFC::IOperandText*>(added);
        if (text && text->GetTermLength() == 0)
            return;
    }
    CheckExpressionNesting(level.nesting + operand.height);
    Node& node = level.node;
    const bool hasLeft = node.GetChildCount() > 0;
    const int type = joining->GetType();
    if (type == KeywordType::Or || type == KeywordType::Near || (type == KeywordType::And && hasLeft)) {
        // A keyword written between two operands joins the first by it too, unless that one was
        // written with its own: a OR b evaluates a under OR as well.
        COperator* const left = hasLeft ? node.GetChildOperands().back()->GetOperator() : nullptr;
        if (left && joining->HasKeyword() && !left->HasKeyword()) {
            left->SetType(type);
            left->SetHasKeyword(true);
            left->SetImplicit(false);
        }
    } else {
        // No keyword, or an AND with nothing on its left to join: the implicit AND, which a keyword
        // after the operand may still replace (AND a OR b is a OR b).
        joining->SetType(KeywordType::And);
        joining->SetImplicit(true);
        joining->SetHasKeyword(hasLeft);
    }
    added->SetOperator(joining);
    added->SetNegated(joining->HasModifier(KeywordType::Not));
    node.AddChild(operand.operand);
    level.lastHeight = operand.height;
    level.maxHeight = std::max(level.maxHeight, operand.height);
    level.lastOperator = joining;
}

template <typename Node, typename Kind>
CStringW CExpressionParser<Node, Kind>::MakeOperandId(Node& node, const WCHAR* letter)
{
    return FormatString(u"%s:%s%d", node.GetId(), letter, node.NextIdNumber());
}

template <typename Node, typename Kind>
void CExpressionParser<Node, Kind>::FailParenthesis(const Position& open) const
{
    // The message quotes the expression from the "(" on, marking what it leaves out on either side.
    constexpr size_t kExcerptLength = 30;
    constexpr size_t kLeadFrom = 2;
    constexpr const WCHAR* kCutMark = u"... ";
    constexpr const WCHAR* kCutMarkAfter = u" ...";
    const size_t at = open.Offset();
    CStringW excerpt = at >= kLeadFrom ? kCutMark : u"";
    excerpt += ToWide(text_.substr(at, kExcerptLength));
    if (static_cast<size_t>(excerpt.GetLength()) >= kExcerptLength)
        excerpt += kCutMarkAfter;
    FailParse(E_FAIL, FormatString(GetLocalizedString(TextId::ParenthesisNotClosed), static_cast<int>(at), excerpt));
}

}  // namespace BOOLEANEXPRESSION

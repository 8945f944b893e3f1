// Level 1 of the expression parser: the text of one parse, its tokens, tokens left over and the
// node's optimisation. Included by the files that instantiate the parser.

#include "LanguageIds.h"
#include "Wordmill/engine/ExpressionParser.h"
#include "Wordmill/frame/LocalizedString.h"
#include "common/CharConv.h"
#include "platform/LastError.h"
#include "wordmill/Error.h"

namespace BOOLEANEXPRESSION {

template <typename Node, typename Kind>
CExpressionParser<Node, Kind>::CExpressionParser(const Text& text, const CriteriaPtr& criteria,
                                                 INTERNAL_IFC::ISearchTermProvider* terms, const Scope& scope)
    : text_(text), criteria_(criteria), terms_(terms), scope_(scope)
{
}

template <typename Node, typename Kind>
void CExpressionParser<Node, Kind>::ParseExpression(Node& node, const CStringW& expression, const CriteriaPtr& criteria,
                                                    INTERNAL_IFC::ISearchTermProvider* terms)
{
    // Every term asks the provider for its search term.
    if (!terms)
        throw CCP_Exception(E_POINTER, kNoTermProviderContext, GetLastError(), false, kNoSourceLine);
    Parse(node, expression, criteria, terms, Scope{});
}

template <typename Node, typename Kind>
int CExpressionParser<Node, Kind>::Parse(Node& node, const CStringW& expression, const CriteriaPtr& criteria,
                                         INTERNAL_IFC::ISearchTermProvider* terms, const Scope& scope)
{
    const Text text = PrepareText(MaskEscapedQuotes(CopyUpToNul(expression.str())));
    CExpressionParser parser(text, criteria, terms, scope);
    Level root{node, /*depth=*/0, scope.nesting, /*stopAtOr=*/false};
    // At the top a level stops before the end only at a ")" that no "(" opened.
    if (!parser.BuildExpression(root, Position::First(text)).AtEnd())
        FailParse(E_FAIL, GetLocalizedString(TextId::TokensLeftOver));
    node.Optimize(criteria->GetListExtraction());
    return root.maxHeight;
}

template <typename Node, typename Kind>
auto CExpressionParser<Node, Kind>::PrepareText(const std::u16string& masked) -> Text
{
    if constexpr (C::kWide)
        return masked;
    else
        // The 8-bit tree matches lines of the ANSI code page; a failed conversion has been logged and
        // leaves the tree empty.
        return WideToNarrowExpression(masked, nullptr);
}

template <typename Node, typename Kind>
CStringW CExpressionParser<Node, Kind>::ToWide(const Text& text)
{
    if constexpr (C::kWide)
        return CStringW(text);
    else
        return AnsiToCString(CStringA(text));
}

}  // namespace BOOLEANEXPRESSION

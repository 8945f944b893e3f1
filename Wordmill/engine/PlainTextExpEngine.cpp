/*
 * Matches literal text by escaping it and handing it to an embedded regular-expression engine,
 * which does the compiling and matching.
 */
#include "Wordmill/engine/PlainTextExpEngine.h"

#include "Wordmill/frame/Boundary.h"
#include "common/StringUtil.h"

namespace {

constexpr bool kPerlSyntax = true;
constexpr bool kNoCollation = false;
constexpr WCHAR kRegexSpecialChars[] = u"\\^$.[()]|?+*{}";
constexpr WCHAR kBlank = u' ';

}  // namespace

CPlainTextExpEngine::CPlainTextExpEngine() : regex_(kPerlSyntax, kNoCollation) {}

HRESULT CPlainTextExpEngine::SetExpression(const CStringW& expression, bool caseSensitive, int reserved,
                                           CStringW* errorText, INTERNAL_IFC::ISearchTermProvider* terms)
{
    // Kept unescaped for GetExpression, and set even if compiling fails below.
    text_ = expression;
    CStringW escaped = expression;
    EscapeChars(escaped, kRegexSpecialChars);
    // Only the space character counts, not a tab; a leading one is found at 0, hence >= 0.
    hasPhrase_ = expression.Find(kBlank) >= 0;
    return regex_.SetExpression(escaped, caseSensitive, reserved, errorText, terms);
}

HRESULT CPlainTextExpEngine::Clone(std::shared_ptr<INTERNAL_IFC::IExpressionEngine>* out)
{
    return Boundary(__FILE__, [&] { *out = std::make_shared<CPlainTextExpEngine>(*this); });
}

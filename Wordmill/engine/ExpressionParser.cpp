/*
 * Holds the parser helpers that do not depend on a tree's type: raising errors, limiting nesting
 * and normalising list references.
 */
#include "Wordmill/engine/ExpressionParser.h"

#include "LanguageIds.h"
#include "Wordmill/frame/LocalizedString.h"
#include "common/StringUtil.h"
#include "platform/LastError.h"
#include "wordmill/Error.h"

namespace BOOLEANEXPRESSION {

void FailParse(HRESULT hr, const CStringW& message)
{
    throw CCP_Exception(hr, message.GetString(), GetLastError(), true, kNoSourceLine);
}

void CheckExpressionNesting(int levels)
{
    // The limit itself is allowed: 100 levels pass, 101 are refused.
    if (levels > kMaxExpressionNesting)
        FailParse(E_FAIL, FormatString(GetLocalizedString(TextId::ExpressionTooDeep), kMaxExpressionNesting));
}

CStringW NormalizeListReference(CStringW reference)
{
    // "Lists/A.txt" and "lists\a.txt" must compare equal.
    reference.MakeLower();
    reference.Replace(u'/', u'\\');
    return reference;
}

}  // namespace BOOLEANEXPRESSION

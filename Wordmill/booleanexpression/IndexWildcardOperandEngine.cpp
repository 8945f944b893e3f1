#include "Wordmill/booleanexpression/IndexWildcardOperandEngine.h"

#include "Wordmill/frame/LanguageService.h"

namespace BOOLEANEXPRESSION {
namespace {

constexpr WCHAR kStar = u'*';

}  // namespace

bool NeedsWordStart(const CStringW& term)
{
    if (term.IsEmpty() || term[0] == kStar || term[0] == kIndexWordStart)
        return false;
    // The service keeps nothing of its own: detection runs under the one process-wide lock.
    static CLanguageService languages;
    return languages.IsNonCJKQuery(term);
}

}  // namespace BOOLEANEXPRESSION

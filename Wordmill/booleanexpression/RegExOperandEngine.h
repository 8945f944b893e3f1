#pragma once
// The operand engine of a regular-expression term: its inner engine is a line regular-expression
// engine in Perl syntax, collating when the criteria ask for it.

#include <memory>

#include "Wordmill/booleanexpression/BoostRegExpEngine.h"
#include "Wordmill/booleanexpression/GenericOperandEngine.h"

namespace BOOLEANEXPRESSION {

template <typename C>
class CRegExOperandEngine final : public CGenericOperandEngine<C> {
public:
    using String = typename C::StringType;

    // The quoted flag has no meaning for a regular expression.
    CRegExOperandEngine(const String& term, bool /*quoted*/,
                        const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria,
                        const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& searchTerm)
        : CGenericOperandEngine<C>(
              std::make_shared<CBoostRegExpEngine>(kPerlSyntax, criteria && criteria->GetUseCharacterCollation()), term,
              criteria, searchTerm)
    {
    }

    CStringW GetEngineName() const { return u"Regex"; }
    int GetSearchType() const { return SearchType::RegularExpression; }

private:
    static constexpr bool kPerlSyntax = true;
};

}  // namespace BOOLEANEXPRESSION

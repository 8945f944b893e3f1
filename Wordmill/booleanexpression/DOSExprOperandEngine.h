#pragma once
// The operand engine of a DOS-expression term: its inner engine is a DOS-expression engine, which
// turns the term into a boolean expression of regular expressions and decides the line as a whole,
// negated patterns included.

#include <memory>

#include "Wordmill/booleanexpression/GenericOperandEngine.h"

// A new DOS-expression engine with all three of its options off. Built by the engines' room, which
// links above this one.
std::shared_ptr<INTERNAL_IFC::IExpressionEngine> MakeDOSExpEngine();

namespace BOOLEANEXPRESSION {

template <typename C>
class CDOSExprOperandEngine final : public CGenericOperandEngine<C> {
public:
    using String = typename C::StringType;
    // A DOS expression is never shown in quotes.
    static constexpr bool kKeepsQuotes = false;

    // The quoted flag has no meaning for a DOS expression.
    CDOSExprOperandEngine(const String& term, bool /*quoted*/,
                          const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria,
                          const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& searchTerm)
        : CGenericOperandEngine<C>(MakeDOSExpEngine(), term, criteria, searchTerm)
    {
    }

    CStringW GetEngineName() const { return u"DOSExp"; }
    int GetSearchType() const { return SearchType::DosExpression; }
};

}  // namespace BOOLEANEXPRESSION

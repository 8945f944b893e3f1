#pragma once
// A term provider that answers every request with one term: an operand engine hands it to the engine
// it compiles its term into, so that every hit that engine records belongs to the operand's term.

#include <memory>
#include <utility>

#include "wordmill/SearchTerms.h"

namespace BOOLEANEXPRESSION {

class CSingleTermProvider final : public INTERNAL_IFC::ISearchTermProvider {
public:
    explicit CSingleTermProvider(std::shared_ptr<INTERNAL_IFC::ISearchTerm> term) : term_(std::move(term)) {}

    // The one term, whatever the key and text; never creates one.
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> GetSearchTerm(const CStringW& /*key*/, const CStringW& /*text*/) override
    {
        return term_;
    }

private:
    std::shared_ptr<INTERNAL_IFC::ISearchTerm> term_;
};

}  // namespace BOOLEANEXPRESSION

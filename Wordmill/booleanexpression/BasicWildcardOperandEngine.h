#pragma once
// The operand engine of wildcard terms. A term that is not quoted and holds none of "?*<>" is found
// as plain text; any other term through the wildcard finder of gap class N (WildcardGap::Word for the
// wildcard kind, WildcardGap::Any for file names). The finder engines never change after construction
// and are shared by every copy of the operand.

#include <memory>

#include "Wordmill/booleanexpression/BasicWildcardFind.h"
#include "Wordmill/booleanexpression/PlainTextEngine.h"
#include "Wordmill/booleanexpression/PlainTextFind.h"

namespace BOOLEANEXPRESSION {

// Whether a term needs the wildcard finder: quoted, or holding a wildcard or an anchor (looked for in
// the term's wide form).
template <typename C>
bool IsWildcardTerm(const typename C::StringType& term, bool quoted)
{
    return quoted || C::ToWide(term).FindOneOf(u"?*<>") >= 0;
}

template <typename C, int N>
class CBasicWildcardOperandEngine {
public:
    using String = typename C::StringType;
    using WildcardEngine = CPlainTextEngine<C, CBasicWildcardFind<C, N>>;
    using PlainEngine = CPlainTextEngine<C, CPlainTextFind<C>>;

    CBasicWildcardOperandEngine(const String& term, bool quoted,
                                const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria,
                                const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& searchTerm)
        : term_(term)
    {
        if (IsWildcardTerm<C>(term, quoted))
            wildcard_ = std::make_shared<const WildcardEngine>(term, quoted, criteria, searchTerm);
        else
            plain_ = std::make_shared<const PlainEngine>(term, quoted, criteria, searchTerm);
    }

    LineStatus::Enum GetLineStatus(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text) const
    {
        return wildcard_ ? wildcard_->GetLineStatus(line, text) : plain_->GetLineStatus(line, text);
    }
    bool TestLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text) const
    {
        return wildcard_ ? wildcard_->TestLine(line, text) : plain_->TestLine(line, text);
    }
    bool TestText(const String& text, int* distance) const
    {
        return wildcard_ ? wildcard_->TestText(text, distance) : plain_->TestText(text, distance);
    }
    const String& GetTerm() const { return term_; }
    int GetSearchType() const { return SearchType::Wildcard; }
    // The term as given holds a blank.
    bool HasPhrase() const { return wildcard_ ? wildcard_->HasPhrase() : plain_->HasPhrase(); }
    // Empty when the term is found as plain text.
    const std::shared_ptr<const WildcardEngine>& GetWildcardEngine() const { return wildcard_; }
    const std::shared_ptr<const PlainEngine>& GetPlainEngine() const { return plain_; }

private:
    std::shared_ptr<const WildcardEngine> wildcard_;
    std::shared_ptr<const PlainEngine> plain_;
    String term_;
};

}  // namespace BOOLEANEXPRESSION

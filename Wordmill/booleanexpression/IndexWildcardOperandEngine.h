#pragma once
// The operand engine of index wildcard terms (file mode). Outside Chinese, Japanese and Korean text a
// term must match at a word start, so it gets a "<" in front unless it begins with "*" or "<". On the
// file-name line the gaps hold letters and digits only, so they do not cross an "_" there.

#include <memory>

#include "Wordmill/booleanexpression/BasicWildcardFind.h"
#include "Wordmill/booleanexpression/PlainTextEngine.h"

namespace BOOLEANEXPRESSION {

// The word-start anchor that an index term may get in front.
inline constexpr WCHAR kIndexWordStart = u'<';

// Whether the term needs the anchor: not empty, not beginning with "*" or "<", and not detected as
// Chinese, Japanese or Korean (a failing language service counts as another language).
bool NeedsWordStart(const CStringW& term);

template <typename C>
class CIndexWildcardOperandEngine final {
public:
    using String = typename C::StringType;
    using WordEngine = CPlainTextEngine<C, CBasicWildcardFind<C, WildcardGap::Word>>;
    using FileNameEngine = CPlainTextEngine<C, CBasicWildcardFind<C, WildcardGap::AlphaNumeric>>;

    CIndexWildcardOperandEngine(const String& term, bool quoted,
                                const std::shared_ptr<INTERNAL_IFC::IMatchCriteria>& criteria,
                                const std::shared_ptr<INTERNAL_IFC::ISearchTerm>& searchTerm)
        : term_(Anchored(term)),
          word_(std::make_shared<const WordEngine>(term_, quoted, criteria, searchTerm)),
          fileName_(std::make_shared<const FileNameEngine>(term_, quoted, criteria, searchTerm))
    {
    }

    LineStatus::Enum GetLineStatus(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text) const
    {
        return line->IsFileNameLine() ? fileName_->GetLineStatus(line, text) : word_->GetLineStatus(line, text);
    }
    bool TestLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, const String& text) const
    {
        return line->IsFileNameLine() ? fileName_->TestLine(line, text) : word_->TestLine(line, text);
    }
    // Whatever the text is, as an ordinary line.
    bool TestText(const String& text, int* distance) const { return word_->TestText(text, distance); }
    // With the "<" that was put in front.
    const String& GetTerm() const { return term_; }
    int GetSearchType() const { return SearchType::Wildcard; }
    bool HasPhrase() const { return false; }

private:
    static String Anchored(const String& term)
    {
        using Char = typename C::CharType;
        return NeedsWordStart(C::ToWide(term)) ? String(static_cast<Char>(kIndexWordStart)) + term : term;
    }

    String term_;
    std::shared_ptr<const WordEngine> word_;
    std::shared_ptr<const FileNameEngine> fileName_;
};

}  // namespace BOOLEANEXPRESSION

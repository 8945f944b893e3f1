#pragma once
// The find policy of whole-word terms: an occurrence of the search text whose neighbours are not word
// characters (letters, digits and "_" by the library's locale). The search text's own ends play no
// part: a search text that begins or ends with a non-word character still needs non-word neighbours.

#include "Wordmill/booleanexpression/OperandBase.h"
#include "Wordmill/booleanexpression/SimdFind.h"
#include "platform/CString.h"

namespace BOOLEANEXPRESSION {

template <typename C>
class CWholeWordFind final {
public:
    using String = typename C::StringType;
    static constexpr int kSearchType = SearchType::WholeWord;

    CWholeWordFind(const String& searchText, bool /*quoted*/) : searchText_(searchText) {}

    // The first whole-word occurrence at or after start, or -1; *length (when not null) receives its
    // length. An empty search text is never found.
    int Find(const String& text, int start, int* length) const
    {
        const auto line = text.view();
        const auto word = searchText_.view();
        if (word.empty() || word.size() > line.size())
            return -1;
        const size_t lastStart = line.size() - word.size();
        for (size_t from = start > 0 ? static_cast<size_t>(start) : 0; from <= lastStart;) {
            const size_t found = SIMDFIND::Find(line, word, from);
            if (found == SIMDFIND::kNotFound)
                return -1;
            const size_t end = found + word.size();
            const bool startsWord = found == 0 || !C::IsWordChar(line[found - 1]);
            if (startsWord && (end == line.size() || !C::IsWordChar(line[end]))) {
                if (length)
                    *length = static_cast<int>(word.size());
                return static_cast<int>(found);
            }
            from = found + 1;
        }
        return -1;
    }

private:
    String searchText_;
};

}  // namespace BOOLEANEXPRESSION

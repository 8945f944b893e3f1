#pragma once
// The find policy of plain-text terms: an occurrence is any occurrence of the search text.

#include "Wordmill/booleanexpression/OperandBase.h"
#include "Wordmill/booleanexpression/SimdFind.h"
#include "platform/CString.h"

namespace BOOLEANEXPRESSION {

template <typename C>
class CPlainTextFind final {
public:
    using String = typename C::StringType;
    static constexpr int kSearchType = SearchType::PlainText;

    // The search text is already folded as the lines will be. The quoted flag has no meaning here.
    CPlainTextFind(const String& searchText, bool /*quoted*/) : searchText_(searchText) {}

    // The first occurrence at or after start, or -1; *length (when not null) receives its length.
    // An empty search text is never found.
    int Find(const String& text, int start, int* length) const
    {
        const size_t from = start > 0 ? static_cast<size_t>(start) : 0;
        const size_t found = SIMDFIND::Find(text.view(), searchText_.view(), from);
        if (found == SIMDFIND::kNotFound)
            return -1;
        if (length)
            *length = searchText_.GetLength();
        return static_cast<int>(found);
    }

private:
    String searchText_;
};

}  // namespace BOOLEANEXPRESSION

#pragma once
// The literals that every match of a regular expression must contain, read from its pattern, so that a
// line lacking one of them is answered without running the matcher. In "\w+_\d+\(" they are "_" and
// "(": most lines of source text hold no such pair.
//
// The reading is conservative. Only Perl syntax is read; a literal counts when it stands outside any
// alternation and repeats at least once; a construct the reader does not know for certain (flags,
// quoting, numbered characters, verbs, named groups) yields no literals, and the filter then passes
// every line. Ignoring case, a literal counts only when at most one other unit folds to the same
// character, so that looking for the two finds every way the matcher could meet it.
//
// Threads: immutable once built.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"

namespace BOOLEANEXPRESSION {

template <typename Char>
class CRegexPrefilter final {
public:
    using View = std::basic_string_view<Char>;
    using String = std::basic_string<Char>;
    // The form under which the matcher compares a unit when it ignores case.
    using Fold = std::function<Char(Char)>;

    // A filter that passes every line.
    CRegexPrefilter() = default;
    // fold is used when ignoreCase holds.
    CRegexPrefilter(View pattern, bool perlSyntax, bool ignoreCase, const Fold& fold);

    // False only when the text holds no match of the expression.
    bool MayMatch(View text) const;

    // Whether any line can be rejected.
    bool IsActive() const { return !exact_.empty() || !either_.empty(); }

private:
    // A unit that the matcher meets in either of two forms.
    struct Either {
        Char first;
        Char second;
    };

    // Runs found exactly, longest first; units met in two forms.
    std::vector<String> exact_;
    std::vector<Either> either_;
};

extern template class CRegexPrefilter<WCHAR>;
extern template class CRegexPrefilter<char>;

}  // namespace BOOLEANEXPRESSION

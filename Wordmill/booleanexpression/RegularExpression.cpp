/*
 * Compiles a pattern into a Boost expression paired with a literal prefilter, and runs searches
 * over the two. Compile is the way to obtain an object: it settles whether collation holds, builds
 * the prefilter from the same pattern and options, and hands out a shared const result. Search
 * asks the prefilter first and enters the matcher only when a match is possible, then reports
 * matches from left to right.
 */
#include "Wordmill/booleanexpression/RegularExpression.h"

#include <boost/regex.hpp>

#include "Wordmill/booleanexpression/RegexTraits.h"

namespace BOOLEANEXPRESSION {
namespace {

namespace rc = boost::regex_constants;

template <typename Char>
using Regex = boost::basic_regex<Char, CRegexTraits<Char>>;

rc::syntax_option_type SyntaxOf(const RegexOptions& options)
{
    rc::syntax_option_type flags = options.perlSyntax ? rc::perl : rc::extended;
    if (options.ignoreCase)
        flags |= rc::icase;
    if (options.collate)
        flags |= rc::collate;
    return flags;
}

// Boost quotes the pattern in its messages with every unit cut to a byte: each byte stands for the
// character of that value, which gives Latin text back as it was typed.
std::u16string WidenMessage(const char* message)
{
    std::u16string wide;
    // Going through unsigned char keeps byte 0xE9 as U+00E9; a signed char would be extended to
    // U+FFE9.
    for (const char* p = message; *p; ++p)
        wide.push_back(static_cast<unsigned char>(*p));
    return wide;
}

constexpr char kUnknownError[] = "Unknown exception";

template <typename Char>
CRegexPrefilter<Char> PrefilterOf(std::basic_string_view<Char> pattern, const RegexOptions& options)
{
    if (!options.prefilter)
        return {};
    const CRegexTraits<Char> traits;
    // The fold refers to the local traits, so it may be called only while the filter is being
    // built; the filter keeps literals, not the fold. It is the same folding the matcher uses, as
    // the literals must agree with it.
    return CRegexPrefilter<Char>(pattern, options.perlSyntax, options.ignoreCase,
                                 [&traits](Char c) { return traits.translate(c, true); });
}

}  // namespace

template <typename Char>
struct CRegularExpression<Char>::Compiled {
    Regex<Char> regex;
};

template <typename Char>
CRegularExpression<Char>::CRegularExpression(std::unique_ptr<Compiled> compiled, bool collating,
                                             CRegexPrefilter<Char> prefilter)
    : compiled_(std::move(compiled)), collating_(collating), prefilter_(std::move(prefilter))
{
}

// Defined here because unique_ptr needs the complete Compiled to delete it, and the header only
// declares that type.
template <typename Char>
CRegularExpression<Char>::~CRegularExpression() = default;

template <typename Char>
std::shared_ptr<const CRegularExpression<Char>> CRegularExpression<Char>::Compile(View pattern,
                                                                                  const RegexOptions& options,
                                                                                  std::u16string* error)
{
    const Char* first = pattern.data();
    const Char* last = first + pattern.size();
    auto compiled = std::make_unique<Compiled>();
    if (options.collate) {
        // With no_except a rejected pattern shows in status() instead of throwing, so control can
        // fall through to the attempt without collation.
        compiled->regex.assign(first, last, SyntaxOf(options) | rc::no_except);
        if (compiled->regex.status() == 0)
            return std::shared_ptr<const CRegularExpression>(
                new CRegularExpression(std::move(compiled), true, PrefilterOf(pattern, options)));
    }
    RegexOptions plain = options;
    plain.collate = false;
    try {
        // The same regex object is assigned again, replacing the failed state. An error reported
        // to the caller comes from this attempt, not from the collating one.
        compiled->regex.assign(first, last, SyntaxOf(plain));
    } catch (const boost::regex_error& e) {
        if (error)
            *error = WidenMessage(*e.what() ? e.what() : kUnknownError);
        return nullptr;
    }
    return std::shared_ptr<const CRegularExpression>(
        new CRegularExpression(std::move(compiled), false, PrefilterOf(pattern, options)));
}

template <typename Char>
bool CRegularExpression<Char>::Search(View text, IRegexMatchReceiver* receiver) const
{
    if (!prefilter_.MayMatch(text))
        return false;
    // One result buffer per thread and width: its memory is kept from line to line.
    thread_local boost::match_results<const Char*> results;
    const Char* base = text.data();
    const Char* end = base + text.size();
    const Char* start = base;
    rc::match_flag_type flags = rc::match_default;
    bool found = false;
    // Passing base lets "\b" and look-behind see the text before start when the search resumes
    // after a match.
    while (boost::regex_search(start, end, results, compiled_->regex, flags, base)) {
        found = true;
        if (!receiver)
            break;
        const auto& whole = results[0];
        receiver->OnMatch(static_cast<int>(whole.first - base), static_cast<int>(whole.second - whole.first));
        // As Boost's own iterator goes on: an empty match may not repeat at the same place.
        flags = whole.first == whole.second ? rc::match_default | rc::match_not_initial_null : rc::match_default;
        // With "a*" on "baa" the receiver gets (0, 0), (1, 2) and (3, 0): after the empty match
        // start stays at 0, and the flag alone moves the search on.
        start = whole.second;
    }
    return found;
}

template class CRegularExpression<WCHAR>;
template class CRegularExpression<char>;

}  // namespace BOOLEANEXPRESSION

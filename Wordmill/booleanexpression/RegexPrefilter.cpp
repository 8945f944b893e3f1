#include "Wordmill/booleanexpression/RegexPrefilter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "Wordmill/booleanexpression/SimdFind.h"

namespace BOOLEANEXPRESSION {
namespace {

// Most lines are turned away by the first needle or two; each further one costs every line that passes.
constexpr size_t kMaxNeedles = 4;
// Escaped letters that stand for one character of a class, a control character or an assertion, and
// consume nothing after them. Any other escaped letter or digit ends the reading.
constexpr char kSingleEscapes[] = "dDwWsShHlLuUvVbBAzZGntrfae";
// Escaped punctuation that asserts a word's start or end or the text's start or end.
constexpr char kAssertionEscapes[] = "<>`'";
// Units that match or assert something other than themselves, or may.
constexpr char kNonLiterals[] = ".^$]}#";
// Case flags that may open a pattern, and whether case is then ignored.
constexpr std::pair<std::string_view, bool> kLeadingCaseFlags[] = {{"(?-i)", false}, {"(?i)", true}};
// Ignoring case, a literal is looked for only when at most this many units, itself among them, fold
// to the same character.
constexpr size_t kMaxFoldForms = 2;

// The first unit above the ASCII range.
constexpr unsigned kFirstNonAscii = 0x80;

template <typename Char>
bool IsAscii(Char c)
{
    return static_cast<std::make_unsigned_t<Char>>(c) < kFirstNonAscii;
}

template <typename Char>
bool IsOneOf(Char c, const char* set)
{
    return IsAscii(c) && c != Char(0) && std::strchr(set, static_cast<char>(c)) != nullptr;
}

template <typename Char>
bool IsAsciiAlnum(Char c)
{
    return (c >= Char('a') && c <= Char('z')) || (c >= Char('A') && c <= Char('Z')) ||
           (c >= Char('0') && c <= Char('9'));
}

template <typename Char>
bool IsDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

// Reads a pattern in Perl syntax for the runs of literals that every match contains.
template <typename Char>
class CPatternReader {
public:
    using View = std::basic_string_view<Char>;
    using Run = std::basic_string<Char>;

    explicit CPatternReader(View pattern) : p_(pattern) {}

    // False when the pattern holds a construct the reader does not know; runs are then to be ignored.
    bool Read(std::vector<Run>& runs) { return ReadSequence(runs) && at_ == p_.size(); }

private:
    enum class Atom { Literal, Group, Other, Unknown };

    bool More() const { return at_ < p_.size(); }
    bool Next(Char c) const { return More() && p_[at_] == c; }

    // A sequence of branches, up to a closing parenthesis or the end. Its runs count only without a
    // branch.
    bool ReadSequence(std::vector<Run>& runs)
    {
        std::vector<Run> found;
        Run current;
        bool branches = false;
        const auto close = [&] {
            if (!current.empty())
                found.push_back(std::move(current));
            current.clear();
        };
        while (More() && !Next(Char(')'))) {
            if (Next(Char('|'))) {
                branches = true;
                close();
                ++at_;
                continue;
            }
            Char literal{};
            std::vector<Run> inner;
            const Atom atom = ReadAtom(literal, inner);
            int least = 1;
            bool repeated = false;
            if (atom == Atom::Unknown || !ReadQuantifier(least, repeated))
                return false;
            if (atom == Atom::Literal && !repeated) {
                current.push_back(literal);
                continue;
            }
            close();
            if (least == 0)
                continue;
            if (atom == Atom::Literal)
                found.emplace_back(1, literal);
            else if (atom == Atom::Group)
                found.insert(found.end(), inner.begin(), inner.end());
        }
        close();
        if (!branches)
            runs.insert(runs.end(), found.begin(), found.end());
        return true;
    }

    Atom ReadAtom(Char& literal, std::vector<Run>& inner)
    {
        const Char c = p_[at_];
        if (c == Char('\\'))
            return ReadEscape(literal);
        if (c == Char('['))
            return SkipSet() ? Atom::Other : Atom::Unknown;
        if (c == Char('('))
            return ReadGroup(inner);
        if (IsOneOf(c, "*+?{"))
            return Atom::Unknown;
        ++at_;
        if (IsOneOf(c, kNonLiterals))
            return Atom::Other;
        literal = c;
        return Atom::Literal;
    }

    Atom ReadEscape(Char& literal)
    {
        if (at_ + 1 >= p_.size())
            return Atom::Unknown;
        const Char e = p_[at_ + 1];
        at_ += 2;
        if (!IsAscii(e))
            return Atom::Unknown;
        if (IsAsciiAlnum(e))
            return IsOneOf(e, kSingleEscapes) ? Atom::Other : Atom::Unknown;
        if (IsOneOf(e, kAssertionEscapes))
            return Atom::Other;
        literal = e;
        return Atom::Literal;
    }

    // A group's runs count as the group's; a look-around's do not, as its text lies outside the match
    // or may be missing.
    Atom ReadGroup(std::vector<Run>& inner)
    {
        ++at_;
        bool lookAround = false;
        if (Next(Char('*')))
            return Atom::Unknown;
        if (Next(Char('?'))) {
            ++at_;
            if (Next(Char(':')) || Next(Char('>'))) {
                ++at_;
            } else if (Next(Char('=')) || Next(Char('!'))) {
                ++at_;
                lookAround = true;
            } else if (Next(Char('<')) && at_ + 1 < p_.size() &&
                       (p_[at_ + 1] == Char('=') || p_[at_ + 1] == Char('!'))) {
                at_ += 2;
                lookAround = true;
            } else {
                return Atom::Unknown;
            }
        }
        if (!ReadSequence(inner) || !Next(Char(')')))
            return Atom::Unknown;
        ++at_;
        return lookAround ? Atom::Other : Atom::Group;
    }

    // Moves past a bracketed set; false when its end is not certain.
    bool SkipSet()
    {
        size_t i = at_ + 1;
        const size_t n = p_.size();
        if (i < n && p_[i] == Char('^'))
            ++i;
        if (i < n && p_[i] == Char(']'))
            ++i;
        while (i < n) {
            const Char c = p_[i];
            if (c == Char(']')) {
                at_ = i + 1;
                return true;
            }
            if (c == Char('\\')) {
                if (i + 1 >= n || p_[i + 1] == Char('Q') || p_[i + 1] == Char('E'))
                    return false;
                i += 2;
                continue;
            }
            if (c == Char('[') && i + 1 < n && IsOneOf(p_[i + 1], ":=.")) {
                if (p_[i + 1] != Char(':'))
                    return false;
                size_t j = i + 2;
                while (j < n && IsAsciiAlnum(p_[j]))
                    ++j;
                if (j + 1 >= n || p_[j] != Char(':') || p_[j + 1] != Char(']'))
                    return false;
                i = j + 2;
                continue;
            }
            ++i;
        }
        return false;
    }

    // After an atom: how often it must occur at least, and whether a quantifier was there.
    bool ReadQuantifier(int& least, bool& repeated)
    {
        if (!More())
            return true;
        const Char c = p_[at_];
        if (c == Char('*') || c == Char('?')) {
            least = 0;
        } else if (c == Char('+')) {
            least = 1;
        } else if (c == Char('{')) {
            size_t i = at_ + 1;
            int count = 0;
            const size_t digits = i;
            for (; i < p_.size() && IsDigit(p_[i]); ++i)
                count = std::min(count * 10 + (p_[i] - Char('0')), std::numeric_limits<int>::max() / 10);
            if (i == digits)
                return false;
            if (i < p_.size() && p_[i] == Char(','))
                for (++i; i < p_.size() && IsDigit(p_[i]); ++i) {
                }
            if (i >= p_.size() || p_[i] != Char('}'))
                return false;
            least = count;
            at_ = i;
        } else {
            return true;
        }
        repeated = true;
        ++at_;
        if (Next(Char('?')) || Next(Char('+')))
            ++at_;
        return !(More() && IsOneOf(p_[at_], "*+?{"));
    }

    View p_;
    size_t at_ = 0;
};

// The units that fold to each of the given values, up to one more than kMaxFoldForms each.
template <typename Char>
std::vector<std::basic_string<Char>> FoldForms(const std::basic_string<Char>& folded,
                                               const std::function<Char(Char)>& fold)
{
    using Unit = std::make_unsigned_t<Char>;
    std::vector<std::basic_string<Char>> forms(folded.size());
    for (size_t u = 0; u <= std::numeric_limits<Unit>::max(); ++u) {
        const Char c = static_cast<Char>(static_cast<Unit>(u));
        const auto at = std::lower_bound(folded.begin(), folded.end(), fold(c));
        if (at != folded.end() && *at == fold(c)) {
            auto& form = forms[static_cast<size_t>(at - folded.begin())];
            if (form.size() <= kMaxFoldForms)
                form.push_back(c);
        }
    }
    return forms;
}

}  // namespace

template <typename Char>
CRegexPrefilter<Char>::CRegexPrefilter(View pattern, bool perlSyntax, bool ignoreCase, const Fold& fold)
{
    // Case flags that open the pattern hold for all of it.
    for (const auto& [flags, ignoring] : kLeadingCaseFlags) {
        const auto same = [](char a, Char b) { return Char(a) == b; };
        if (pattern.size() >= flags.size() && std::equal(flags.begin(), flags.end(), pattern.begin(), same)) {
            pattern.remove_prefix(flags.size());
            ignoreCase = ignoring;
            break;
        }
    }
    std::vector<String> runs;
    if (!perlSyntax || !CPatternReader<Char>(pattern).Read(runs))
        return;
    if (!ignoreCase) {
        exact_ = std::move(runs);
    } else {
        String folded;
        for (const auto& run : runs)
            for (const Char c : run)
                folded.push_back(fold(c));
        std::sort(folded.begin(), folded.end());
        folded.erase(std::unique(folded.begin(), folded.end()), folded.end());
        const auto forms = FoldForms(folded, fold);
        const auto formsOf = [&](Char c) -> const String& {
            return forms[static_cast<size_t>(std::lower_bound(folded.begin(), folded.end(), fold(c)) - folded.begin())];
        };
        for (const auto& run : runs) {
            String current;
            for (const Char c : run) {
                const String& form = formsOf(c);
                if (form.size() == 1) {
                    current.push_back(c);
                    continue;
                }
                if (!current.empty())
                    exact_.push_back(std::move(current));
                current.clear();
                if (form.size() == kMaxFoldForms)
                    either_.push_back({form[0], form[1]});
            }
            if (!current.empty())
                exact_.push_back(std::move(current));
        }
    }
    // The longest runs are the rarest.
    std::sort(exact_.begin(), exact_.end(),
              [](const String& a, const String& b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
    exact_.erase(std::unique(exact_.begin(), exact_.end()), exact_.end());
    const auto key = [](const Either& e) { return std::make_pair(e.first, e.second); };
    std::sort(either_.begin(), either_.end(), [&](const Either& a, const Either& b) { return key(a) < key(b); });
    either_.erase(
        std::unique(either_.begin(), either_.end(), [&](const Either& a, const Either& b) { return key(a) == key(b); }),
        either_.end());
    exact_.resize(std::min(exact_.size(), kMaxNeedles));
    either_.resize(std::min(either_.size(), kMaxNeedles - exact_.size()));
}

template <typename Char>
bool CRegexPrefilter<Char>::MayMatch(View text) const
{
    const auto holds = [&](const Char& unit) { return SIMDFIND::Find(text, View(&unit, 1), 0) != SIMDFIND::kNotFound; };
    for (const String& run : exact_)
        if (SIMDFIND::Find(text, View(run), 0) == SIMDFIND::kNotFound)
            return false;
    for (const Either& either : either_)
        if (!holds(either.first) && !holds(either.second))
            return false;
    return true;
}

template class CRegexPrefilter<WCHAR>;
template class CRegexPrefilter<char>;

}  // namespace BOOLEANEXPRESSION

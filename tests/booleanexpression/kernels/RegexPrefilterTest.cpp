// A regular expression turns lines away by the literals every match holds: the matches found with the
// filter must be those found without it, and the filter must reject lines for the patterns it reads.

#include "Wordmill/booleanexpression/RegexPrefilter.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Wordmill/booleanexpression/RegexTraits.h"
#include "Wordmill/booleanexpression/RegularExpression.h"
#include "booleanexpression/kernels/KernelTestSupport.h"

namespace {

using BOOLEANEXPRESSION::CRegexPrefilter;
using BOOLEANEXPRESSION::CRegexTraits;
using BOOLEANEXPRESSION::CRegularExpression;
using BOOLEANEXPRESSION::RegexOptions;
using kernels_test::Utf8;

constexpr unsigned kSeed = 20261229;
constexpr int kPatterns = 1500;
constexpr int kLinesPerPattern = 40;
constexpr int kMaxLineLength = 14;
constexpr int kMaxDepth = 3;
constexpr int kMaxItems = 4;
// A run of the loop that rejects too few lines would test the filter in name only.
constexpr double kLeastRejectedShare = 0.2;
constexpr bool kPerl = true;
constexpr bool kIgnoreCase = true;

// Letters in both cases and the punctuation the patterns name, so that lines hold the literals often.
constexpr char16_t kLineUnits[] = u"aAbB_(1 -";

// The pieces of random patterns: literals (plain, escaped, in both cases), classes, sets, anchors and
// look-arounds; groups, alternation and quantifiers are added around them.
const char16_t* const kAtoms[] = {
    u"a",   u"b", u"A",    u"B",    u"_", u"\\(", u"-",   u"1",   u" ",   u"\\d",          u"\\w",
    u"\\s", u".", u"[ab]", u"[^a]", u"^", u"$",   u"\\b", u"\\B", u"\\<", u"[[:alpha:]_]",
};
const char16_t* const kQuantifiers[] = {u"",    u"",      u"",    u"?",  u"*",  u"+",
                                        u"{2}", u"{0,1}", u"{0}", u"*?", u"++", u"{1,}"};
// Most patterns open with no flags; case flags that open one hold for all of it.
const char16_t* const kOpenings[] = {u"", u"", u"", u"", u"(?i)", u"(?-i)"};
const char16_t* const kGroupOpeners[] = {u"(", u"(?:", u"(?=", u"(?!", u"(?<=", u"(?>"};

class CGenerator {
public:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    template <typename T, size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[static_cast<size_t>(Between(0, static_cast<int>(N) - 1))];
    }

    // Some patterns do not compile (a repeated assertion, a look-behind of no fixed length): they are
    // passed over.
    std::u16string Pattern(int depth = 0)
    {
        std::u16string pattern;
        const int items = Between(1, kMaxItems);
        for (int i = 0; i < items; ++i) {
            if (i > 0 && Between(0, 9) == 0)
                pattern += u'|';
            if (depth < kMaxDepth && Between(0, 4) == 0)
                pattern += Pick(kGroupOpeners) + Pattern(depth + 1) + u')';
            else
                pattern += Pick(kAtoms);
            pattern += Pick(kQuantifiers);
        }
        return pattern;
    }

    std::u16string Line()
    {
        std::u16string line;
        const int length = Between(0, kMaxLineLength);
        for (int i = 0; i < length; ++i)
            line += Pick(kLineUnits);
        return line;
    }

private:
    std::mt19937 rng_{kSeed};
};

using Matches = std::vector<std::pair<int, int>>;

struct Outcome {
    bool found = false;
    bool threw = false;
    Matches matches;
    bool operator==(const Outcome&) const = default;
};

template <typename Char>
Outcome SearchWith(const CRegularExpression<Char>& expression, std::basic_string_view<Char> text)
{
    Outcome outcome;
    auto record = [&](int position, int length) { outcome.matches.emplace_back(position, length); };
    BOOLEANEXPRESSION::CRegexMatchCallback receiver(record);
    try {
        outcome.found = expression.Search(text, &receiver);
    } catch (const std::runtime_error&) {
        outcome.threw = true;
    }
    return outcome;
}

template <typename Char>
CRegexPrefilter<Char> FilterOf(std::basic_string_view<Char> pattern, bool ignoreCase)
{
    const CRegexTraits<Char> traits;
    return CRegexPrefilter<Char>(pattern, kPerl, ignoreCase, [&](Char c) { return traits.translate(c, true); });
}

template <typename Char>
std::basic_string<Char> InWidth(const std::u16string& text)
{
    return std::basic_string<Char>(text.begin(), text.end());
}

// Holds the filtered search against the plain one over random lines, and counts the lines tried and
// those the filter rejected.
template <typename Char>
void CompareOnRandomLines(int& tried, int& rejected)
{
    CGenerator generator;
    for (int p = 0; p < kPatterns; ++p) {
        const std::u16string pattern = generator.Pick(kOpenings) + generator.Pattern();
        const bool ignoreCase = generator.Between(0, 1) == 1;
        const std::basic_string<Char> written = InWidth<Char>(pattern);
        RegexOptions options{kPerl, ignoreCase, false};
        const auto filtered = CRegularExpression<Char>::Compile(written, options, nullptr);
        options.prefilter = false;
        const auto plain = CRegularExpression<Char>::Compile(written, options, nullptr);
        ASSERT_EQ(filtered == nullptr, plain == nullptr) << Utf8(pattern);
        if (!plain)
            continue;
        const auto filter = FilterOf<Char>(written, ignoreCase);
        for (int l = 0; l < kLinesPerPattern; ++l) {
            const std::u16string line = generator.Line();
            const std::basic_string<Char> text = InWidth<Char>(line);
            ++tried;
            rejected += filter.MayMatch(text) ? 0 : 1;
            ASSERT_EQ(SearchWith<Char>(*filtered, text), SearchWith<Char>(*plain, text))
                << Utf8(pattern) << (ignoreCase ? " ignoring case" : "") << " over \"" << Utf8(line) << "\"";
        }
    }
}

template <typename Char>
void CheckOnRandomLines()
{
    int tried = 0;
    int rejected = 0;
    CompareOnRandomLines<Char>(tried, rejected);
    if (testing::Test::HasFatalFailure())
        return;
    EXPECT_GT(rejected, static_cast<int>(tried * kLeastRejectedShare)) << rejected << " of " << tried;
}

TEST(RegexPrefilter, FindsWhatThePlainSearchFindsOnRandomWideLines)
{
    CheckOnRandomLines<WCHAR>();
}

TEST(RegexPrefilter, FindsWhatThePlainSearchFindsOnRandomNarrowLines)
{
    CheckOnRandomLines<char>();
}

struct ReadCase {
    const char16_t* pattern;
    bool ignoreCase;
    const char16_t* rejected;  // a line the filter turns away, or null when it must pass every line
    const char16_t* passed;    // a line it lets through
};

const ReadCase kReadCases[] = {
    // pattern             ignoring case  rejected     passed
    {u"\\w+_\\d+\\(", false, u"f_1 x", u"f_1("},
    {u"\\w+_\\d+\\(", false, u"f(1)", u"_("},
    {u"abc", false, u"ABC", u"xabcx"},
    {u"abc", true, u"a b", u"xAbCx"},
    {u"a+b{2,}", false, u"bb", u"ab"},
    {u"(?:foo)+bar", false, u"bar", u"foobar"},
    {u"(x|y)z", false, u"xy", u"z"},
    // Case flags that open the pattern hold for all of it.
    {u"(?-i)OR", true, u"or", u"OR"},
    {u"(?i)or", false, u"o", u"OR"},
    // Not required, or not read: every line passes.
    {u"a|b", false, nullptr, u""},
    {u"a?b*c{0}", false, nullptr, u""},
    {u"(?=abc)", false, nullptr, u""},
    {u"a(*ACCEPT)b", false, nullptr, u""},
    {u"a(?i)bc", false, nullptr, u""},
    {u"\\Qa.b\\E", false, nullptr, u""},
    {u"\\x41", false, nullptr, u""},
    {u"\\1", false, nullptr, u""},
    {u"[]a]", false, nullptr, u""},
};

TEST(RegexPrefilter, ReadsTheLiteralsEveryMatchHoldsAndNothingElse)
{
    for (const auto& c : kReadCases) {
        SCOPED_TRACE(Utf8(c.pattern));
        const auto filter = FilterOf<WCHAR>(c.pattern, c.ignoreCase);
        EXPECT_EQ(filter.IsActive(), c.rejected != nullptr);
        if (c.rejected) {
            EXPECT_FALSE(filter.MayMatch(c.rejected));
        }
        EXPECT_TRUE(filter.MayMatch(c.passed));
    }
}

// A unit that folds to the same character as a literal's other forms must be looked for too; with
// more forms than the filter keeps, the literal is not used.
TEST(RegexPrefilter, IgnoringCaseLooksForEveryFormOfALiteral)
{
    const auto filter = FilterOf<WCHAR>(u"k", kIgnoreCase);
    const CRegexTraits<WCHAR> traits;
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const auto c = static_cast<WCHAR>(u);
        if (traits.translate(c, true) == traits.translate(u'k', true)) {
            EXPECT_TRUE(filter.MayMatch(std::u16string(1, c))) << static_cast<unsigned>(u);
        }
    }
}

}  // namespace

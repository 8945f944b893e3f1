/*
 * Checks the engine that matches an expression against one line at a time. SetExpression takes the
 * expression and the terms; MatchLine then answers at once with SEARCH_S_MATCH, S_OK or an error,
 * and writes the hits into a line that collects them. Lines come in a wide and an ANSI form, and
 * the table of cases expects the same hits from both, even where the pattern holds characters that
 * the ANSI page lacks.
 */
#include "Wordmill/booleanexpression/BoostRegExpEngine.h"

#include <gtest/gtest.h>

#include "Wordmill/frame/ErrorCodes.h"
#include "booleanexpression/kernels/KernelTestSupport.h"
#include "frame/TestLog.h"

namespace {

using namespace kernels_test;
using INTERNAL_IFC::SEARCH_E_BAD_REGEX;
using INTERNAL_IFC::SEARCH_S_MATCH;

constexpr bool kPerl = true;
constexpr bool kPosix = false;
constexpr bool kNoCollate = false;
// Passed as caseSensitive, so ignoring case is false.
constexpr bool kIgnoreCase = false;
constexpr bool kCaseSensitive = true;

// Keeps the outcome of SetExpression for the tests instead of checking it, as some expressions are
// meant to be rejected. The terms are declared before the engine and so outlive it.
struct Engine {
    explicit Engine(const CStringW& expression, bool caseSensitive = kIgnoreCase, bool perl = kPerl)
        : engine(perl, kNoCollate)
    {
        result = engine.SetExpression(expression, caseSensitive, 0, &error, terms.get());
    }
    Terms terms;
    CBoostRegExpEngine engine;
    CStringW error;
    HRESULT result;
};

struct MatchCase {
    const char16_t* pattern;
    bool caseSensitive;
    const char16_t* line;
    // Start and length of each hit; an empty list means that MatchLine must answer S_OK. For "a*"
    // over "baab" the hits are {0, 0}, {1, 2}, {3, 0} and {4, 0}: an empty match counts right
    // after a longer one and also at the line's end.
    Spans hits;
};

// Every line is written in both forms; the ANSI one is matched by the narrow expression where it
// exists and by the wide one otherwise.
const MatchCase kMatchCases[] = {
    {u"cat", kIgnoreCase, u"The CAT sat", {{4, 3}}},
    {u"cat", kCaseSensitive, u"The CAT sat", {}},
    {u"a", kIgnoreCase, u"banana", {{1, 1}, {3, 1}, {5, 1}}},
    {u"x*", kIgnoreCase, u"ab", {{0, 0}, {1, 0}, {2, 0}}},
    {u"a*", kIgnoreCase, u"baab", {{0, 0}, {1, 2}, {3, 0}, {4, 0}}},
    {u"\\d+", kIgnoreCase, u"a12b345", {{1, 2}, {4, 3}}},
    {u"\\h", kIgnoreCase, u"a\tb c", {{1, 1}, {3, 1}}},
    {u"\\v", kIgnoreCase, u"a\fb\vc", {{1, 1}, {3, 1}}},
    {u"\\s\\S", kIgnoreCase, u" x ", {{0, 2}}},
    {u"\\l\\u", kCaseSensitive, u"aB Cd", {{0, 2}}},
    {u"[[:punct:]]", kIgnoreCase, u"a$b+c~", {{1, 1}, {3, 1}, {5, 1}}},
    {u"[[:ALPHA:]]+", kIgnoreCase, u"12ab3", {{2, 2}}},
    {u"\\w+", kIgnoreCase, u"\u00e9t\u00e9_x y", {{0, 5}, {6, 1}}},
    {u"\u00c9T\u00c9", kIgnoreCase, u"l'\u00e9t\u00e9", {{2, 3}}},
    {u"\\bon\\b", kIgnoreCase, u"on bon on", {{0, 2}, {7, 2}}},
    {u"^b", kIgnoreCase, u"ab", {}},
    {u"\u00e9|\u65e5", kIgnoreCase, u"caf\u00e9", {{3, 1}}},
    // Not in the ANSI page: ANSI lines are matched in their wide form, so the lost character is no
    // wildcard.
    {u"ab\u65e5", kIgnoreCase, u"ab\u0005", {}},
    {u"a\u65e5?", kIgnoreCase, u"ab", {{0, 1}}},
    // A numbered character means a Unicode character, also for ANSI lines.
    {u"\\x80", kIgnoreCase, u"\u20ac", {}},
    {u"\\x{20AC}", kIgnoreCase, u"x\u20ac", {{1, 1}}},
    // A range runs in Unicode order, also over ANSI lines: the ligature is not between a and e-acute.
    {u"[a-\u00e9]", kIgnoreCase, u"\u0152", {}},
    {u"[a-\u00e9]+", kIgnoreCase, u"x\u00e8", {{0, 2}}},
};

TEST(BoostRegExpEngine, RecordsEveryMatchInBothWidths)
{
    for (const auto& c : kMatchCases) {
        for (const Width width : kBothWidths) {
            SCOPED_TRACE(Utf8(c.pattern) + " in " + Utf8(c.line) + ", " + NameOf(width));
            Engine e(c.pattern, c.caseSensitive);
            ASSERT_EQ(e.result, S_OK) << Utf8(e.error.str());
            const auto line = MakeLine(width, c.line);
            EXPECT_EQ(e.engine.MatchLine(line), c.hits.empty() ? S_OK : SEARCH_S_MATCH);
            EXPECT_EQ(SpansOf(*line), c.hits);
        }
    }
}

TEST(BoostRegExpEngine, HitsCarryTheTermTheOffsetAndNoTermId)
{
    Engine e(u"b");
    // The line begins at offset 1000, so the hits on b at 1 and 3 must have the positions 1001 and
    // 1003.
    const auto line = MakeLine(Width::Wide, u"abcb", true, 7, 1000);
    ASSERT_EQ(e.engine.MatchLine(line), SEARCH_S_MATCH);
    const auto term = e.terms.Term(CBoostRegExpEngine::kSearchTermKey);
    ASSERT_EQ(HitCount(*line), 2u);
    for (const auto& hit : *line->FindHitList()) {
        EXPECT_EQ(hit->GetTerm(), term);
        EXPECT_EQ(hit->GetTermId(), kNoTermId);
        EXPECT_EQ(hit->GetPosition(), 1000 + hit->GetStart());
    }
    EXPECT_EQ(term->GetText(), CStringW(u"b"));
}

TEST(BoostRegExpEngine, LinesThatDoNotCollectGetNoHitsButTheSameAnswer)
{
    Engine e(u"a");
    for (const Width width : kBothWidths) {
        const auto line = MakeLine(width, u"banana", false);
        EXPECT_EQ(e.engine.MatchLine(line), SEARCH_S_MATCH);
        // The list is null here, not empty, so the pointer has to be tested before it is read.
        EXPECT_EQ(line->FindHitList(), nullptr);
    }
}

TEST(BoostRegExpEngine, EmptyExpressionMatchesEveryLineWithoutHits)
{
    Engine e(u"");
    EXPECT_EQ(e.result, S_OK);
    const auto line = MakeLine(Width::Wide, u"anything");
    // CBoostRegExpEngineFile differs here: with an empty expression it answers S_OK.
    EXPECT_EQ(e.engine.MatchLine(line), SEARCH_S_MATCH);
    EXPECT_EQ(HitCount(*line), 0u);
}

TEST(BoostRegExpEngine, RejectedExpressionReportsBoostsMessageAndMatchesNothing)
{
    Engine e(u"(ab\u00e9");
    EXPECT_EQ(e.result, SEARCH_E_BAD_REGEX);
    EXPECT_NE(e.error.Find(u"(ab\u00e9"), -1) << Utf8(e.error.str());
    EXPECT_EQ(e.engine.GetExpression(), CStringW(u"(ab\u00e9"));
    // The line is the pattern's own text, so even a literal reading of the rejected expression
    // would show up as a match.
    for (const Width width : kBothWidths)
        EXPECT_EQ(e.engine.MatchLine(MakeLine(width, u"(ab\u00e9")), S_OK);

    CBoostRegExpEngine quiet(kPerl, kNoCollate);
    Terms terms;
    // The error text is optional, and the result is the same without it; the terms are required,
    // even for a valid expression.
    EXPECT_EQ(quiet.SetExpression(u"[", false, 0, nullptr, terms.get()), SEARCH_E_BAD_REGEX);
    EXPECT_EQ(quiet.SetExpression(u"x", false, 0, nullptr, nullptr), E_POINTER);
}

TEST(BoostRegExpEngine, PosixSyntaxTakesTheLongestAlternative)
{
    Engine perl(u"a|ab", kIgnoreCase, kPerl);
    Engine posix(u"a|ab", kIgnoreCase, kPosix);
    const auto perlLine = MakeLine(Width::Wide, u"ab");
    const auto posixLine = MakeLine(Width::Wide, u"ab");
    perl.engine.MatchLine(perlLine);
    posix.engine.MatchLine(posixLine);
    // Perl syntax takes the first alternative that fits, "a"; POSIX takes the longest one from the
    // same start, "ab".
    EXPECT_EQ(SpansOf(*perlLine), (Spans{{0, 1}}));
    EXPECT_EQ(SpansOf(*posixLine), (Spans{{0, 2}}));
}

TEST(BoostRegExpEngine, AnsiLineMatchedInItsWideFormKeepsItsAnsiText)
{
    Engine e(u"\u65e5|f\u00e9");
    const auto line = MakeNarrowLine("caf\xE9");
    EXPECT_EQ(e.engine.MatchLine(line), SEARCH_S_MATCH);
    // U+65E5 is not in the ANSI page, so the line is matched as wide text. Each of its four bytes
    // is one character, so the f at 2 and the accented e after it give {2, 2} in either form.
    EXPECT_EQ(SpansOf(*line), (Spans{{2, 2}}));
    EXPECT_EQ(line->TextRecord().GetCodePage(), CStringX::kAnsiCodePage);
    EXPECT_EQ(line->TextRecord().GetNarrowText(), CStringA("caf\xE9"));

    // In the ANSI page the pattern would read "ab?", which the line "a" matches.
    Engine lossy(u"ab\u65e5");
    EXPECT_EQ(lossy.engine.MatchLine(MakeNarrowLine("a")), S_OK);
}

TEST(BoostRegExpEngine, CloneSharesTheExpressionAndRecordsTheSameHits)
{
    Engine e(u"[bc]+");
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> clone;
    ASSERT_EQ(e.engine.Clone(&clone), S_OK);
    EXPECT_EQ(clone->GetExpression(), CStringW(u"[bc]+"));
    const auto a = MakeLine(Width::Narrow, u"abcab");
    const auto b = MakeLine(Width::Narrow, u"abcab");
    e.engine.MatchLine(a);
    // SetExpression was not called on the clone; it matches with the expression it got from the
    // original. In "abcab" that finds "bc" at 1 and "b" at 4.
    clone->MatchLine(b);
    EXPECT_EQ(SpansOf(*a), (Spans{{1, 2}, {4, 1}}));
    EXPECT_EQ(SpansOf(*b), SpansOf(*a));
    EXPECT_TRUE(clone->HasPhrase());
}

TEST(BoostRegExpEngine, MatcherThatGivesUpIsAnErrorNotAMiss)
{
    ScopedTestLog log;
    Engine e(u"(x+x+)+y");
    // The line holds a "y", or it would be turned away before the matcher runs.
    const auto line = MakeLine(Width::Wide, u"y" + std::u16string(64, u'x'));
    // No y follows the run of x, and its 64 characters can be split among the nested repeats in
    // exponentially many ways, so the matcher gives up. The error code keeps this apart from S_OK,
    // which would say that the line does not match.
    EXPECT_EQ(e.engine.MatchLine(line), kStdLibraryError);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].hr, kStdLibraryError);
}

}  // namespace

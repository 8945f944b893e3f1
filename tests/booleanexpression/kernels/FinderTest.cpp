/*
 * Runs patterns over single lines and compares where the hits start and what text they cover. A
 * table drives most of it: RunKind turns a row's kind into a finder type, and Run builds an engine
 * around that finder in one character width, searches a folded copy of the line and cuts the hits
 * out of the unfolded one. One expected list serves both widths, because narrow results are
 * widened before they are compared. The other tests call engines or finders directly for case
 * sensitivity, the contents of a hit, empty patterns, minimum length and double-byte folding.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Wordmill/booleanexpression/BasicWildcardFind.h"
#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/booleanexpression/PlainTextEngine.h"
#include "Wordmill/booleanexpression/PlainTextFind.h"
#include "Wordmill/booleanexpression/WholeWordFind.h"
#include "booleanexpression/kernels/KernelTestSupport.h"
#include "platform/Registry.h"

namespace {

using namespace kernels_test;
using namespace BOOLEANEXPRESSION;

// The last three kinds are one wildcard finder with different gaps, that is, different characters
// a star or question mark may cover. Over "c_t c-t cat" the pattern c?t hits c_t and cat as Word,
// cat alone as AlphaNumeric, and all three as Any.
enum class Kind { Plain, WholeWord, Word, AlphaNumeric, Any };

const char* NameOf(Kind kind)
{
    // Indexed by the value of Kind, so the names must stay in the order of the enumerators.
    static const char* const kNames[] = {"plain", "whole word", "wildcard", "file-name-line wildcard",
                                         "file-name wildcard"};
    return kNames[static_cast<int>(kind)];
}

// The text is spelled as in the unfolded line: the pattern Cat over "The CAT" expects start 4 and
// text CAT.
struct Hit {
    int start;
    const char16_t* text;
};

// An empty hits list is an expectation too: Run then wants NoMatch from the engine and false from
// TestLine.
struct FindCase {
    Kind kind;
    const char16_t* pattern;
    bool quoted;
    const char16_t* line;
    std::vector<Hit> hits;
};

// The flag changes what a pattern means: bare c*t has a gap, while quoted c*t is literal text and
// hits "cat c*t" at 4, not at 0.
constexpr bool kQuoted = true;
constexpr bool kBare = false;

// Every row runs over ANSI and wide lines, matching ignoring case as the boolean engines do: the line
// is folded before the finder sees it, and the hits point into the line as it was read.
const FindCase kCases[] = {
    {Kind::Plain, u"aa", kBare, u"aaaa", {{0, u"aa"}, {2, u"aa"}}},
    {Kind::Plain, u"cat", kBare, u"concatenate", {{3, u"cat"}}},
    {Kind::Plain, u"Cat", kBare, u"The CAT", {{4, u"CAT"}}},
    {Kind::Plain, u"\u00e9t\u00e9", kBare, u"L'\u00c9T\u00c9", {{2, u"\u00c9T\u00c9"}}},
    {Kind::Plain, u"abc", kBare, u"ab", {}},
    {Kind::WholeWord, u"cat", kBare, u"concatenate", {}},
    {Kind::WholeWord, u"cat", kBare, u"cat", {{0, u"cat"}}},
    {Kind::WholeWord, u"cat", kBare, u"a cat.", {{2, u"cat"}}},
    {Kind::WholeWord, u"cat", kBare, u"(cat)", {{1, u"cat"}}},
    {Kind::WholeWord, u"cat", kBare, u"cats bobcat cat_x", {}},
    {Kind::WholeWord, u"cat", kBare, u"cats cat", {{5, u"cat"}}},
    {Kind::WholeWord, u"-x", kBare, u"a-x", {}},
    {Kind::WholeWord, u"caf\u00e9", kBare, u"caf\u00e9s caf\u00e9", {{6, u"caf\u00e9"}}},
    {Kind::WholeWord, u"abc", kBare, u"ab", {}},

    {Kind::Word, u"c?t", kBare, u"c_t c-t cat", {{0, u"c_t"}, {8, u"cat"}}},
    {Kind::AlphaNumeric, u"c?t", kBare, u"c_t c-t cat", {{8, u"cat"}}},
    {Kind::Any, u"c?t", kBare, u"c_t c-t cat", {{0, u"c_t"}, {4, u"c-t"}, {8, u"cat"}}},
    {Kind::Word, u"a?c", kBare, u"a?c abc", {{0, u"a?c"}, {4, u"abc"}}},
    {Kind::Word, u"*cat", kBare, u"the bobcat x-cat", {{4, u"bobcat"}, {13, u"cat"}}},
    {Kind::Word, u"cat*", kBare, u"cats cat. catalog_x", {{0, u"cats"}, {5, u"cat"}, {10, u"catalog_x"}}},
    {Kind::Word, u"cat*", kBare, u"concatenate", {{3, u"catenate"}}},
    {Kind::Word, u"c*t", kBare, u"concatenated", {{0, u"concat"}}},
    {Kind::Word, u"a*b", kBare, u"ax b axxb", {{5, u"axxb"}}},
    {Kind::Any, u"a*b", kBare, u"ax b axxb", {{0, u"ax b"}, {5, u"axxb"}}},
    {Kind::Word, u"<cat", kBare, u"cat bobcat <cat> cats", {{0, u"cat"}, {11, u"<cat"}, {17, u"cat"}}},
    {Kind::Word, u"cat>", kBare, u"cat bobcat <cat> cats", {{0, u"cat"}, {7, u"cat"}, {12, u"cat>"}}},
    {Kind::Word, u"<cat>", kBare, u"cat bobcat <cat> cats", {{0, u"cat"}, {11, u"<cat>"}}},
    {Kind::Word, u"<*cat>", kBare, u"x <bobcat> bobcat", {{2, u"<bobcat>"}}},
    {Kind::Word, u"*", kBare, u"hello world", {{0, u"hello"}, {6, u"world"}}},
    {Kind::Any, u"*", kBare, u"hello world", {{0, u"hello world"}}},
    {Kind::Word, u"?", kBare, u"ab c", {{0, u"a"}, {1, u"b"}, {3, u"c"}}},
    {Kind::Word, u"???", kBare, u"ab abc abcd", {{3, u"abc"}, {7, u"abc"}}},
    {Kind::Any, u"*.txt", kBare, u"a.txt b.txt", {{0, u"a.txt"}, {5, u" b.txt"}}},
    {Kind::Word, u"<<a", kBare, u"x<<a", {{1, u"<<a"}}},
    {Kind::Word, u"a?c", kBare, u"ab", {}},
    {Kind::Word, u"\u00e9*", kBare, u"t\u00e9t\u00e9 \u00c9t\u00e9", {{1, u"\u00e9t\u00e9"}, {5, u"\u00c9t\u00e9"}}},
    // A first gap that is too short fails one attempt, not the search.
    {Kind::Word, u"?at", kBare, u"x at cat", {{5, u"cat"}}},
    // After a failed attempt the search for the first literal moves on while a leading gap may still
    // reach back to where the search began.
    {Kind::Word, u"?a?c", kBare, u"xaabc", {{1, u"aabc"}}},
    {Kind::Word, u"*ing>", kBare, u"singing", {{0, u"singing"}}},
    {Kind::Word, u"*ing>", kBare, u"singing sings", {{0, u"singing"}}},
    // A star in the middle stops at the first occurrence of the next literal.
    {Kind::Word, u"a*b>", kBare, u"axbyb", {}},

    {Kind::Word, u"cat", kQuoted, u"<cat> cat", {{1, u"cat"}, {6, u"cat"}}},
    {Kind::Word, u"cat", kQuoted, u"concatenate", {}},
    {Kind::Word, u"c*t", kQuoted, u"cat c*t", {{4, u"c*t"}}},
    {Kind::Word, u"big cat", kQuoted, u"a big catalog", {{2, u"big cat"}}},
    {Kind::Word, u"< cat", kQuoted, u"a < cat <cat", {{2, u"< cat"}}},
    {Kind::Word, u"<cat", kQuoted, u"bobcat <cat", {{7, u"<cat"}}},
    {Kind::Word, u"-x", kQuoted, u"a-x", {{1, u"-x"}}},
};

// The width is chosen at compile time because the two branches return different string types.
template <typename C>
typename C::StringType InWidth(const char16_t* text)
{
    if constexpr (C::kWide)
        return CStringW(text);
    else
        return CCharFuncA::FromWide(CStringW(text));
}

template <typename C, typename F>
std::vector<std::pair<int, std::u16string>> Run(const FindCase& c)
{
    // Default criteria ignore case, so capitals in a row's pattern need no folding here.
    const auto criteria = std::make_shared<CMatchCriteria>();
    Terms terms;
    const CPlainTextEngine<C, F> engine(InWidth<C>(c.pattern), c.quoted, criteria, terms.Term(u"T"));
    const auto read = InWidth<C>(c.line);
    // MakeLower works in place, so a copy is folded and the line as read keeps its capitals for
    // cutting out the hits.
    auto folded = read;
    C::MakeLower(folded);
    const auto line = std::make_shared<CSearchLine>(true);
    const LineStatus::Enum status = engine.GetLineStatus(line, folded);
    EXPECT_EQ(status, c.hits.empty() ? LineStatus::NoMatch : LineStatus::Match);
    // TestLine runs on the line that already holds the hits, and the list is read afterwards, so
    // hits recorded by TestLine would show up as duplicates in the result.
    EXPECT_EQ(engine.TestLine(line, folded), !c.hits.empty());
    std::vector<std::pair<int, std::u16string>> hits;
    // Positions found in the folded line are applied to the unfolded one, which needs folding to
    // keep the length. For Cat over "The CAT" the span 4, 3 found in "the cat" cuts out CAT.
    for (const auto& [start, length] : SpansOf(*line))
        hits.emplace_back(start, C::ToWide(read.Mid(start, length)).str());
    return hits;
}

// Finders are template arguments, so a kind known at run time has to be mapped to an instantiation
// here. A new kind needs its own case, or its rows come back without hits.
template <typename C>
std::vector<std::pair<int, std::u16string>> RunKind(const FindCase& c)
{
    switch (c.kind) {
        case Kind::Plain:
            return Run<C, CPlainTextFind<C>>(c);
        case Kind::WholeWord:
            return Run<C, CWholeWordFind<C>>(c);
        case Kind::Word:
            return Run<C, CBasicWildcardFind<C, WildcardGap::Word>>(c);
        case Kind::AlphaNumeric:
            return Run<C, CBasicWildcardFind<C, WildcardGap::AlphaNumeric>>(c);
        case Kind::Any:
            return Run<C, CBasicWildcardFind<C, WildcardGap::Any>>(c);
    }
    return {};
}

TEST(Finders, FindEveryOccurrenceInBothWidths)
{
    for (const auto& c : kCases) {
        std::vector<std::pair<int, std::u16string>> expected;
        for (const auto& hit : c.hits)
            expected.emplace_back(hit.start, hit.text);
        // The label also covers the status checks inside Run, which know nothing of the row's
        // place in the table. Utf8 writes characters beyond ASCII as decimal codes.
        SCOPED_TRACE(std::string(NameOf(c.kind)) + (c.quoted ? " quoted '" : " '") + Utf8(c.pattern) + "' in '" +
                     Utf8(c.line) + "'");
        EXPECT_EQ(RunKind<CCharFuncA>(c), expected) << "narrow";
        EXPECT_EQ(RunKind<CCharFuncW>(c), expected) << "wide";
    }
}

// The pattern keeps its capital and the line is passed unfolded, so cat at 0 is passed over and
// Cat at 4 is the single hit.
TEST(Finders, CaseSensitiveTermIsNotFolded)
{
    const auto criteria = std::make_shared<CMatchCriteria>();
    criteria->SetCaseSensitive(true);
    Terms terms;
    const CPlainTextEngine<CCharFuncW, CPlainTextFind<CCharFuncW>> engine(u"Cat", false, criteria, terms.Term(u"T"));
    EXPECT_EQ(engine.GetSearchText(), CStringW(u"Cat"));
    const auto line = std::make_shared<CSearchLine>(true);
    EXPECT_EQ(engine.GetLineStatus(line, u"cat Cat"), LineStatus::Match);
    EXPECT_EQ(SpansOf(*line), (Spans{{4, 3}}));
}

TEST(Finders, HitsCarryTheTermTheLineOffsetAndNoTermId)
{
    const auto criteria = std::make_shared<CMatchCriteria>();
    Terms terms;
    const auto term = terms.Term(u"R:T0");
    // The state is set on the term before the search, and the hits are expected to report it as
    // their status.
    term->SetState(HitStatus::Provisional);
    const CPlainTextEngine<CCharFuncW, CWholeWordFind<CCharFuncW>> engine(u"ab", false, criteria, term);
    const auto line = std::make_shared<CSearchLine>(true);
    line->SetOffset(500);
    // Asserted, since the loop below dereferences the hit list, which is null on a line without
    // hits.
    ASSERT_EQ(engine.GetLineStatus(line, u"ab x ab"), LineStatus::Match);
    ASSERT_EQ(HitCount(*line), 2u);
    for (const auto& hit : *line->FindHitList()) {
        EXPECT_EQ(hit->GetTerm(), term);
        EXPECT_EQ(hit->GetTermId(), kNoTermId);
        EXPECT_EQ(hit->GetStatus(), HitStatus::Provisional);
        // The two hits start at 0 and 5 in the line, so the line offset of 500 puts them at 500
        // and 505.
        EXPECT_EQ(hit->GetPosition(), 500 + hit->GetStart());
    }
    EXPECT_EQ(engine.GetSearchType(), SearchType::WholeWord);
}

TEST(Finders, ALineWithoutAnOccurrenceGetsNoHitList)
{
    const auto criteria = std::make_shared<CMatchCriteria>();
    Terms terms;
    const CPlainTextEngine<CCharFuncA, CBasicWildcardFind<CCharFuncA, WildcardGap::Word>> engine("c*t", false, criteria,
                                                                                                 terms.Term(u"T"));
    const auto line = std::make_shared<CSearchLine>(true);
    EXPECT_EQ(engine.GetLineStatus(line, "dog"), LineStatus::NoMatch);
    // The list is null and not merely empty, so a reader has to check the pointer first, as
    // SpansOf and HitCount do.
    EXPECT_EQ(line->FindHitList(), nullptr);
}

TEST(Finders, EmptyPatternFindsNothing)
{
    using WordFind = CBasicWildcardFind<CCharFuncW, WildcardGap::Word>;
    for (const bool quoted : {false, true}) {
        // The answer must be -1, not found, rather than a match of length zero at the start,
        // whether the pattern is quoted or not.
        EXPECT_EQ(WordFind(u"", quoted).Find(u"abc", 0, nullptr), -1);
        EXPECT_EQ(CPlainTextFind<CCharFuncW>(u"", quoted).Find(u"abc", 0, nullptr), -1);
        EXPECT_EQ(CWholeWordFind<CCharFuncW>(u"", quoted).Find(u"abc", 0, nullptr), -1);
    }
}

TEST(Finders, WildcardMinimumLengthCountsLiteralsAndQuestionMarks)
{
    using WordFind = CBasicWildcardFind<CCharFuncW, WildcardGap::Word>;
    const WordFind finder(u"<a?*bc>", false);
    // The letters a, b and c and the question mark need one character each. The star may cover
    // none, and the angle brackets are boundaries that add nothing, which gives 4.
    EXPECT_EQ(finder.GetMinimumLength(), 4);
    EXPECT_TRUE(finder.HasStartBoundary());
    EXPECT_TRUE(finder.HasEndBoundary());
    ASSERT_EQ(finder.GetSegments().size(), 2u);
    // Besides word characters proper, this gap also takes the underscore and the two wildcard
    // signs themselves, which is why bare a?c hits the a?c in "a?c abc" in the table.
    EXPECT_EQ(finder.GetSegments()[1].extraChars, CStringW(u"_?*"));
    // The letters occur in the right order, but three characters are fewer than the minimum of
    // four.
    EXPECT_EQ(finder.Find(u"abc", 0, nullptr), -1);
    EXPECT_EQ(WordFind(u"cat", true).GetMinimumLength(), 0);
}

TEST(Finders, NarrowFoldingKeepsTwoByteCharactersWhole)
{
    // In the 932 page ア is 83 41 and ッ is 83 61: folding the trail byte 41 as a capital would make
    // the two one character.
    const std::filesystem::path hive = std::filesystem::path(::testing::TempDir()) / "finders_932.ini";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the registry is pointed at it.
    std::ofstream(hive) << "[System\\Locale]\nCodePage=dword:932\n";
    SetRegistryHiveFiles(hive.string(), "");
    CStringA pattern("A\x83\x41");
    CStringA line("a\x83\x61 A\x83\x41");
    // Both folds must happen while the hive with code page 932 is in force, as the page decides
    // which bytes are trail bytes.
    CCharFuncA::MakeLower(pattern);
    CCharFuncA::MakeLower(line);
    // Reset before the checks, so that the page does not carry over into later tests.
    ResetRegistryHiveFiles();
    EXPECT_EQ(pattern.str(), "a\x83\x41");
    // The line's second word starts at byte 4, after a, two bytes of ッ and a blank. Had the trail
    // byte 41 been folded to 61, the pattern would have matched at 0.
    EXPECT_EQ(CPlainTextFind<CCharFuncA>(pattern, false).Find(line, 0, nullptr), 4);
}

}  // namespace

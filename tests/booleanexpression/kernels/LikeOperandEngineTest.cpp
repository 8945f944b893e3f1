/*
 * Exercises the approximate matching of a term against windows of a line, where a window is a hit
 * when its edit distance to the term is within a limit. Fixed cases go through LikeHits, which
 * builds an engine in one width and returns the recorded spans. Other tests look at how the term
 * is normalised, how the similarity setting becomes a limit, and what a copied engine shares with
 * its source. The last test compares the engine on random lines with a plain table-based
 * evaluator, which takes its limit from the engine and so checks the search rather than the limit.
 */
#include "Wordmill/booleanexpression/LikeOperandEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "booleanexpression/kernels/KernelTestSupport.h"

namespace {

using namespace kernels_test;
using namespace BOOLEANEXPRESSION;

// Criteria with a divisor of the test's choosing, as a configuration can give them.
class DivisorCriteria final : public INTERNAL_IFC::IMatchCriteria {
public:
    // The divisor is stored unchecked, so a test can hand the engine values such as 0 or -4 and
    // see how it copes.
    explicit DivisorCriteria(int divisor, bool caseSensitive = false) : divisor_(divisor), caseSensitive_(caseSensitive)
    {
    }
    void SetCaseSensitive(bool caseSensitive) override { caseSensitive_ = caseSensitive; }
    bool IsCaseSensitive() override { return caseSensitive_; }
    int GetLikeDivisor() override { return divisor_; }
    int GetMaxNearDistance() override { return 0; }
    bool GetUseCharacterCollation() override { return false; }
    bool GetNormalizeQuotes() override { return false; }
    const WCHAR* GetNormalizeQuotesList() override { return u""; }
    int ScaleNearDistance(int value) override { return value; }
    int GetScaledMaxNearDistance() override { return 0; }
    bool GetListExtraction() override { return false; }
    void SetListExtraction(bool) override {}
    bool GetReservedFlag() override { return false; }
    bool GetStrictMatchFilename() override { return false; }

private:
    int divisor_;
    bool caseSensitive_;
};

// The strictest setting: a twelve-character term may differ by 2 edits here and by 7 at the other
// end.
constexpr int kLikeSimilarityDefault = 0;

// Takes the setting through the same conversion to a divisor that CMatchCriteria offers, so tests
// can speak in settings.
std::shared_ptr<INTERNAL_IFC::IMatchCriteria> Similarity(int likeSimilarity)
{
    return std::make_shared<DivisorCriteria>(CMatchCriteria::LikeDivisorOf(likeSimilarity));
}

template <typename C>
typename C::StringType InWidth(std::u16string_view text)
{
    if constexpr (C::kWide)
        return CStringW(text);
    else
        return CCharFuncA::FromWide(CStringW(text));
}

// The texts are borrowed pointers. Whoever fills a case from strings has to keep those alive while
// it is used.
struct LikeCase {
    const char16_t* term;
    const char16_t* line;
    Spans hits;
};

// At "LikeSimilarity" 0; lines as the boolean engine hands them over, folded.
const LikeCase kCases[] = {
    {u"hello world", u"hello, wrld!", {{0, 11}}},
    {u"from", u"a form", {{2, 4}}},
    {u"the", u"teh end", {{0, 3}}},
    {u"ab", u"ba", {}},
    {u"Hello,  World!", u"hello,world", {{0, 11}}},
    {u"ab cd", u"abcd", {{0, 4}}},
    {u"ab ab", u"ab ab ab", {{0, 5}, {3, 5}}},
    {u"hello world", u", hello world.", {{2, 11}}},
    {u"don't stop", u"don t stop", {{0, 10}}},
    {u"caf\u00e9 cr\u00e8me", u"un cafe cr\u00e8me", {{3, 10}}},
    {u"cat", u"!!!", {}},
};

// The term goes in as written and the engine normalises it, while the line is folded here first.
// TestLine runs before the spans are read, so hits it added would make the result differ.
template <typename C>
Spans LikeHits(const LikeCase& c, int likeSimilarity = kLikeSimilarityDefault)
{
    Terms terms;
    CLikeOperandEngine<C> engine(InWidth<C>(c.term), false, Similarity(likeSimilarity), terms.Term(u"L"));
    auto text = InWidth<C>(c.line);
    C::MakeLower(text);
    const auto line = std::make_shared<CSearchLine>(true);
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> shared = line;
    EXPECT_EQ(engine.GetLineStatus(shared, text), c.hits.empty() ? LineStatus::NoMatch : LineStatus::Match);
    EXPECT_EQ(engine.TestLine(shared, text), !c.hits.empty());
    return SpansOf(*line);
}

TEST(LikeOperandEngine, FindsEveryWindowWithinTheLimitInBothWidths)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(Utf8(c.term) + " in " + Utf8(c.line));
        // Windows may overlap: "ab ab" over "ab ab ab" gives spans at 0 and 3, both of length 5.
        // Trailing punctuation stays outside, so "hello, wrld!" gives length 11 without the
        // exclamation mark.
        EXPECT_EQ(LikeHits<CCharFuncA>(c), c.hits) << "narrow";
        EXPECT_EQ(LikeHits<CCharFuncW>(c), c.hits) << "wide";
    }
}

TEST(LikeOperandEngine, NormalisesTheTermIntoWordsAndGluedPunctuation)
{
    // In these rows a term has a phrase exactly when a blank is left after normalising. Blanks
    // next to punctuation go when words surround it, so "Hello,  World!" becomes "hello,world!"
    // and is no phrase. An apostrophe separates words, so "don't stop" counts 3, and a term of
    // punctuation alone counts 1.
    struct Normal {
        const char16_t* term;
        const char16_t* pattern;
        int words;
        bool phrase;
    };
    const Normal normals[] = {
        {u"Hello,  World!", u"hello,world!", 2, false},
        {u"don't stop", u"don't stop", 3, true},
        {u"don't", u"don't", 2, false},
        {u", lead", u"lead", 1, false},
        {u"?!", u"?!", 1, false},
        {u"? !", u"? !", 1, true},
        {u"hello world", u"hello world", 2, true},
    };
    Terms terms;
    for (const auto& n : normals) {
        SCOPED_TRACE(Utf8(n.term));
        CLikeOperandEngine<CCharFuncW> engine(n.term, false, Similarity(kLikeSimilarityDefault), terms.Term(u"L"));
        EXPECT_EQ(engine.GetTerm(), CStringW(n.pattern));
        EXPECT_EQ(engine.GetWordCount(), n.words);
        EXPECT_EQ(engine.HasPhrase(), n.phrase);
    }
    // Case-sensitive criteria leave the capital in the term.
    CLikeOperandEngine<CCharFuncW> exact(u"Hello", false, std::make_shared<DivisorCriteria>(8, true), terms.Term(u"L"));
    EXPECT_EQ(exact.GetTerm(), CStringW(u"Hello"));
    EXPECT_EQ(exact.GetSearchType(), SearchType::Like);
}

// A twelve-character term allows 2, 3, 4 and 7 edits as the setting goes from 0 to 3; outside the
// valid settings the nearest one holds, and criteria without a setting are the most tolerant.
TEST(LikeOperandEngine, LimitFollowsTheSettingAndIsClampedOutsideIt)
{
    const std::u16string term = u"abcdefghijkl";
    // Indexed by the setting itself, which works because the settings run from 0 to 3.
    const int allowed[] = {2, 3, 4, 7};
    Terms terms;
    for (int setting = CMatchCriteria::kLikeSimilarityMin; setting <= CMatchCriteria::kLikeSimilarityMax; ++setting) {
        CLikeOperandEngine<CCharFuncW> engine(CStringW(term), false, Similarity(setting), terms.Term(u"L"));
        const int limit = allowed[setting];
        ASSERT_EQ(engine.GetLimit(), limit);
        // One line exactly at the limit and one a single edit beyond it, so a limit that is off by
        // one in either direction fails.
        for (const int edits : {limit, limit + 1}) {
            std::u16string line = term;
            // Spreads the replacements evenly over distinct positions: 3 edits change characters
            // 0, 4 and 8. The letter x does not occur in the term, so each replacement costs a
            // full edit.
            for (int e = 0; e < edits; ++e)
                line[static_cast<size_t>(e) * 12 / static_cast<size_t>(edits)] = u'x';
            EXPECT_EQ(engine.Match(line.c_str(), nullptr), edits <= limit) << setting << " with " << edits << " edits";
        }
    }
    // A smaller divisor means a larger limit, so values that are too small, zero and negative ones
    // included, end at the most tolerant limit of 7.
    for (const int divisor : {0, -4, 1})
        EXPECT_EQ(CLikeOperandEngine<CCharFuncW>(CStringW(term), false, std::make_shared<DivisorCriteria>(divisor),
                                                 terms.Term(u"L"))
                      .GetLimit(),
                  allowed[CMatchCriteria::kLikeSimilarityMax]);
    // A divisor that is too large ends at the other side, with the strictest limit of 2.
    EXPECT_EQ(
        CLikeOperandEngine<CCharFuncW>(CStringW(term), false, std::make_shared<DivisorCriteria>(99), terms.Term(u"L"))
            .GetLimit(),
        allowed[CMatchCriteria::kLikeSimilarityMin]);
}

TEST(LikeOperandEngine, TestTextReportsTheDistanceOfTheMatchingWindow)
{
    Terms terms;
    CLikeOperandEngine<CCharFuncA> engine("hello world", false, Similarity(kLikeSimilarityDefault), terms.Term(u"L"));
    int distance = 0;
    EXPECT_TRUE(engine.TestText("say hello wrld", &distance));
    // The window "hello wrld" lacks one o, and the words before it cost nothing.
    EXPECT_EQ(distance, 1);
    EXPECT_FALSE(engine.TestText("say goodbye", nullptr));
    // The text is read up to its first NUL.
    EXPECT_FALSE(engine.TestText(CStringA(std::string("x\0hello world", 13)), nullptr));
}

TEST(LikeOperandEngine, HitsCarryTheTermAndACopyComputesOnItsOwn)
{
    Terms terms;
    const auto term = terms.Term(u"R:T3");
    CLikeOperandEngine<CCharFuncW> engine(u"big cat", false, Similarity(kLikeSimilarityDefault), term);
    // The copy searches first and the original second, on one line object, to show that neither
    // disturbs the other's working state.
    CLikeOperandEngine<CCharFuncW> copy = engine;
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = std::make_shared<CSearchLine>(true);
    line->SetOffset(40);
    EXPECT_EQ(copy.GetLineStatus(line, u"a big cat"), LineStatus::Match);
    EXPECT_EQ(engine.GetLineStatus(line, u"no bug cat"), LineStatus::Match);
    // The second search appends to the list of the first, so the line holds one hit from each
    // engine.
    ASSERT_EQ(HitCount(*line), 2u);
    for (const auto& hit : *line->FindHitList()) {
        EXPECT_EQ(hit->GetTerm(), term);
        EXPECT_EQ(hit->GetTermId(), kNoTermId);
    }
    // The original's hit starts at 3 in "no bug cat", where bug is one edit from big; with the
    // line offset of 40 that is 43.
    EXPECT_EQ(line->FindHitList()->at(1)->GetPosition(), 43);
}

// The obvious evaluator of a pattern of one word: every word of the line (a run of neither blanks
// nor punctuation; here ASCII, which both widths classify alike) whose distance to the pattern, over
// the whole table, is within the limit. A swap of neighbours counts from the third character on.
Spans ObviousOneWordHits(const std::u16string& pattern, const std::u16string& line, int limit)
{
    // Has to name each separator that the random lines contain, or words would be cut differently
    // from the engine's.
    const auto isBreak = [](char16_t c) { return c == u' ' || c == u'.' || c == u',' || c == u'-'; };
    Spans hits;
    // The loop has no step of its own: a separator advances by one, and a word moves begin to its
    // end.
    for (size_t begin = 0; begin < line.size();) {
        if (isBreak(line[begin])) {
            ++begin;
            continue;
        }
        size_t end = begin;
        while (end < line.size() && !isBreak(line[end]))
            ++end;
        const std::u16string word = line.substr(begin, end - begin);
        const size_t m = pattern.size();
        const size_t n = word.size();
        std::vector<std::vector<int>> d(m + 1, std::vector<int>(n + 1));
        for (size_t i = 0; i <= m; ++i)
            for (size_t j = 0; j <= n; ++j) {
                if (i == 0 || j == 0) {
                    // Against an empty prefix the distance is the length of the other one; one of
                    // the two indexes is 0, so the sum gives it.
                    d[i][j] = static_cast<int>(i + j);
                    continue;
                }
                d[i][j] = std::min(
                    {d[i - 1][j - 1] + (pattern[i - 1] != word[j - 1] ? 1 : 0), d[i - 1][j] + 1, d[i][j - 1] + 1});
                // An exact swap costs 1, and each crossed pair that differs adds 1. The bound on
                // both indexes makes "the" and "teh" differ by 1, while "ab" and "ba" stay at 2
                // and miss in the fixed cases.
                if (i >= 3 && j >= 3)
                    d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1 + (pattern[i - 2] != word[j - 1] ? 1 : 0) +
                                                    (pattern[i - 1] != word[j - 2] ? 1 : 0));
            }
        if (d[m][n] <= limit)
            hits.emplace_back(static_cast<int>(begin), static_cast<int>(n));
        begin = end;
    }
    return hits;
}

TEST(LikeOperandEngine, OneWordFindsWhatTheObviousEvaluatorFindsOnRandomLines)
{
    // A fixed seed repeats the same cases from run to run, so a failure can be reproduced.
    constexpr unsigned kSeed = 20261229;
    constexpr int kPatterns = 300;
    constexpr int kLinesPerPattern = 30;
    constexpr int kMaxPatternLength = 9;
    constexpr int kMaxLineLength = 24;
    // Letters alone, so that a pattern is always a single word, as the evaluator requires.
    constexpr char16_t kPatternUnits[] = u"abcd";
    // The letters appear twice to make words longer: 8 of the 12 units are letters and 4 are
    // separators.
    constexpr char16_t kLineUnits[] = u"abcd abcd.,-";
    std::mt19937 rng(kSeed);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const auto text = [&](const auto& units, int length) {
        std::u16string out;
        // The array size counts the terminating NUL, so the last usable index is the size minus 2.
        for (int i = 0; i < length; ++i)
            out.push_back(units[between(0, static_cast<int>(std::size(units)) - 2)]);
        return out;
    };
    int found = 0;
    for (int p = 0; p < kPatterns; ++p) {
        const std::u16string pattern = text(kPatternUnits, between(1, kMaxPatternLength));
        const int similarity = between(CMatchCriteria::kLikeSimilarityMin, CMatchCriteria::kLikeSimilarityMax);
        for (int l = 0; l < kLinesPerPattern; ++l) {
            const std::u16string line = text(kLineUnits, between(0, kMaxLineLength));
            Terms terms;
            // Built for its limit; LikeHits makes its own engines from the same pattern and
            // setting.
            const CLikeOperandEngine<CCharFuncW> engine(CStringW(pattern), false, Similarity(similarity),
                                                        terms.Term(u"L"));
            LikeCase expected{pattern.c_str(), line.c_str(), {}};
            expected.hits = ObviousOneWordHits(pattern, line, engine.GetLimit());
            found += expected.hits.empty() ? 0 : 1;
            // Asserted, so the test stops at the first disagreement instead of printing thousands.
            ASSERT_EQ(LikeHits<CCharFuncA>(expected, similarity), expected.hits)
                << Utf8(pattern) << " in " << Utf8(line);
            ASSERT_EQ(LikeHits<CCharFuncW>(expected, similarity), expected.hits)
                << Utf8(pattern) << " in " << Utf8(line);
        }
    }
    // Guards against agreement on nothing: of 9000 lines, more than 300 must contain an expected
    // hit.
    EXPECT_GT(found, kPatterns);
}

}  // namespace

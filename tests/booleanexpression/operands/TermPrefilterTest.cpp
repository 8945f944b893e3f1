// A node of plain terms rejects most lines before searching them: its verdicts must be those of the
// same terms searched one by one, and those of the obvious evaluator, on random lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "OperandTestSupport.h"
#include "ReferenceEvaluator.h"
#include "Wordmill/booleanexpression/TermPrefilter.h"

namespace operands_test {
namespace {

constexpr unsigned kSeed = 20261229;
constexpr int kExpressions = 400;
constexpr int kFilesPerExpression = 3;
// Groups below the filter's table size look for each term; larger ones make the one pass.
constexpr int kFewestTerms = 1;
constexpr int kMaxTerms = 12;
constexpr int kMaxTermLength = 10;  // past the longest prefix the filter looks at
constexpr int kMaxLines = 8;
constexpr int kMaxLineLength = 30;
constexpr int kNegatedPercent = 15;
constexpr int kFirstLine = 1;
// Few letters: terms share their starts and occur often, as parts of longer runs too. Terms are
// folded by their engines, lines by the engine that feeds the tree, so only terms hold capitals.
constexpr char16_t kLetters[] = u"abcAB";
constexpr char16_t kLineUnits[] = u"abc ";

class CGenerator {
public:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    template <size_t N>
    std::u16string Text(const char16_t (&units)[N], int minLength, int maxLength)
    {
        std::u16string text(static_cast<size_t>(Between(minLength, maxLength)), u' ');
        for (auto& c : text)
            c = units[Between(0, static_cast<int>(N) - 2)];
        return text;
    }

    // The terms as direct members of one group, which the prefilter serves, and each in a group of
    // its own under a line range that holds every line, which it does not: the plain path.
    std::pair<Expr, Expr> Expressions()
    {
        const auto kind = Between(0, 1) == 0 ? Expr::Kind::Any : Expr::Kind::All;
        Expr filtered = Group(kind, {});
        Expr plain = Group(kind, {});
        const int terms = Between(kFewestTerms, kMaxTerms);
        for (int i = 0; i < terms; ++i) {
            Expr term = T(Text(kLetters, 1, kMaxTermLength));
            Expr wrapped = Any({Lines(term, kFirstLine, Expr::kOpenEnd)});
            if (Between(1, 100) <= kNegatedPercent) {
                term = Not(term);
                wrapped = Not(wrapped);
            }
            filtered.parts.push_back(term);
            plain.parts.push_back(wrapped);
        }
        return {filtered, plain};
    }

    std::vector<std::u16string> File()
    {
        std::vector<std::u16string> lines(static_cast<size_t>(Between(1, kMaxLines)));
        for (auto& line : lines)
            line = Text(kLineUnits, 0, kMaxLineLength);
        return lines;
    }

private:
    std::mt19937 rng_{kSeed};
};

// Per line: the verdict and, on a found line of a collecting search, the tree's status and the hits
// recorded, as the engine asks for them; the same pooled line is fed every line, as in a search.
struct Outcome {
    bool matched = false;
    LineStatus::Enum status = LineStatus::NotEvaluated;
    std::vector<std::pair<int, int>> hits;  // start, length
    bool operator==(const Outcome&) const = default;
};

template <typename C>
std::vector<Outcome> RunOutcomes(typename Tree<C, false>::Node& root, const std::vector<std::u16string>& lines,
                                 bool collect)
{
    root.Reset();
    CLineFeeder<C> feeder(collect, 1);
    std::vector<Outcome> outcomes;
    for (const auto& text : lines) {
        const auto& line = feeder.Next(text);
        Outcome outcome;
        outcome.matched = root.IsActive() && root.Evaluate(line, feeder.Text());
        if (outcome.matched && collect) {
            outcome.status = root.GetLineStatus(line, feeder.Text());
            if (const CTextLineHits* hits = line->FindHitList())
                for (const auto& hit : *hits)
                    outcome.hits.emplace_back(hit->GetStart(), hit->GetLength());
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

template <typename C>
std::vector<Outcome> Outcomes(const Expr& e, const std::vector<std::u16string>& lines, bool collect)
{
    CTreeBuilder<Tree<C, false>> builder(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
    const auto root = builder.Root(e);
    // A clone made before the first line builds its own filter, as a search thread's does.
    const auto clone = std::dynamic_pointer_cast<typename Tree<C, false>::Node>(root->Clone());
    auto outcomes = RunOutcomes<C>(*root, lines, collect);
    EXPECT_EQ(RunOutcomes<C>(*clone, lines, collect), outcomes);
    return outcomes;
}

std::vector<bool> Verdicts(const std::vector<Outcome>& outcomes)
{
    std::vector<bool> verdicts;
    verdicts.reserve(outcomes.size());
    for (const auto& outcome : outcomes)
        verdicts.push_back(outcome.matched);
    return verdicts;
}

// The obvious evaluator compares units as they are; the tree's terms ignore case.
std::u16string Lower(std::u16string text)
{
    for (auto& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

Expr Lower(Expr e)
{
    e.word = Lower(e.word);
    for (auto& part : e.parts)
        part = Lower(part);
    return e;
}

std::string Describe(const Expr& e, const std::vector<std::u16string>& lines)
{
    std::string text = e.kind == Expr::Kind::Any ? "any of" : "all of";
    for (const auto& part : e.parts)
        text += std::string(part.negated ? " NOT" : "") + " [" + Narrow(part.word) + "]";
    text += " -- lines:";
    for (const auto& line : lines)
        text += " [" + Narrow(line) + "]";
    return text;
}

TEST(TermPrefilter, GroupsDecideAsTheirTermsDoOneByOne)
{
    constexpr int kMaxReported = 10;
    CGenerator generator;
    int failures = 0;
    for (int i = 0; i < kExpressions; ++i) {
        const auto [filtered, plain] = generator.Expressions();
        for (int file = 0; file < kFilesPerExpression; ++file) {
            const auto lines = generator.File();
            const auto expected = CReferenceEvaluator(lines, 1).LineVerdicts(Lower(filtered));
            for (const auto& config : kConfigs) {
                const auto ours = config.wide ? Outcomes<CCharFuncW>(filtered, lines, config.collect)
                                              : Outcomes<CCharFuncA>(filtered, lines, config.collect);
                const auto slow = config.wide ? Outcomes<CCharFuncW>(plain, lines, config.collect)
                                              : Outcomes<CCharFuncA>(plain, lines, config.collect);
                if ((ours != slow || Verdicts(ours) != expected) && ++failures <= kMaxReported)
                    ADD_FAILURE() << (config.wide ? "wide" : "narrow") << (config.collect ? ", collecting" : "")
                                  << (ours != slow ? ": differs from the plain path" : ": differs from the reference")
                                  << ": " << Describe(filtered, lines);
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// Wide units above 255 share keys in the filter's tables: that may only let more lines through.
TEST(TermPrefilter, KeepsEveryLineThatHoldsATermAndRejectsOthers)
{
    const std::u16string terms[] = {u"\u0436\u0443\u043a", u"b\u0101", u"\u4e2d", u"abcdefghijk"};
    CTermPrefilter<CCharFuncW> filter;
    for (std::uint32_t i = 0; i < std::size(terms); ++i)
        filter.Add(CStringW(terms[i]), i);
    const struct {
        std::u16string line;
        bool mayHold;
    } cases[] = {
        {u"xx \u0436\u0443\u043a yy", true}, {u"b\u0101", true}, {u"\u4e2d", true},
        {u"zz abcdefghijk", true},           {u"", false},       {u"\u0436\u0443 b\u0102 \u4e2e abcdefg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter.MayHoldAny(CStringW(c.line)), c.mayHold) << Narrow(c.line);

    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<int> unit(0x0400, 0x0410);
    for (int i = 0; i < kExpressions; ++i) {
        std::u16string line(static_cast<size_t>(i % kMaxLineLength), u' ');
        for (auto& c : line)
            c = static_cast<char16_t>(unit(rng));
        const std::u16string& term = terms[static_cast<size_t>(i) % std::size(terms)];
        line.insert(static_cast<size_t>(i) % (line.size() + 1), term);
        EXPECT_TRUE(filter.MayHoldAny(CStringW(line)));
    }
}

// The terms named for a line are those whose start occurs in it and perhaps a few more: never one
// that occurs is missing, whether the filter makes its one pass, samples the line when every term is
// long (shortest lengths that give each stride; terms planted anywhere, at the ends too), or looks
// for each term.
template <typename C>
void ExpectEveryOccurringTermNamed(CGenerator& generator, std::size_t termCount, int shortest)
{
    std::vector<std::u16string> terms;
    CTermPrefilter<C> filter;
    for (std::size_t t = 0; t < termCount; ++t) {
        terms.push_back(Lower(generator.Text(kLetters, shortest, std::max(shortest, kMaxTermLength))));
        filter.Add(InWidth<C>(terms.back()), static_cast<std::uint32_t>(t));
    }
    std::u16string line = generator.Text(kLineUnits, 0, kMaxLineLength);
    if (generator.Between(0, 1) == 1) {
        const auto& planted = terms[static_cast<std::size_t>(generator.Between(0, static_cast<int>(termCount) - 1))];
        line.insert(static_cast<std::size_t>(generator.Between(0, static_cast<int>(line.size()))), planted);
    }
    std::vector<std::uint32_t> named;
    filter.CollectCandidates(InWidth<C>(line), named);
    EXPECT_TRUE(std::is_sorted(named.begin(), named.end()));
    EXPECT_EQ(std::adjacent_find(named.begin(), named.end()), named.end()) << "each term once";
    for (std::uint32_t t = 0; t < terms.size(); ++t) {
        const bool occurs = line.find(terms[t]) != std::u16string::npos;
        const bool isNamed = std::binary_search(named.begin(), named.end(), t);
        EXPECT_TRUE(isNamed || !occurs) << Narrow(terms[t]) << " in [" << Narrow(line) << "]";
    }
    EXPECT_EQ(filter.MayHoldAny(InWidth<C>(line)), !named.empty());
}

TEST(TermPrefilter, NamesEveryTermThatOccurs)
{
    const std::size_t termCounts[] = {1, 2, CTermPrefilter<CCharFuncW>::kMinTerms - 1, 40};
    const int shortestLengths[] = {1, 5, 6, 7, 8, 9};
    CGenerator generator;
    for (int i = 0; i < kExpressions; ++i) {
        const std::size_t termCount = termCounts[static_cast<std::size_t>(i) % std::size(termCounts)];
        for (const int shortest : shortestLengths) {
            ExpectEveryOccurringTermNamed<CCharFuncA>(generator, termCount, shortest);
            ExpectEveryOccurringTermNamed<CCharFuncW>(generator, termCount, shortest);
        }
    }
}

// Before the fold: a line whose fold holds a term always passes; one without units that fold into a
// term's first, last and least common middle unit at their distances is rejected (the middle of
// "bonaparte" is its "p").
TEST(FoldScreen, PassesEveryLineWhoseFoldHoldsATerm)
{
    const CFoldScreen<CCharFuncW> screen({CStringW(u"bonaparte"), CStringW(u"\u0436\u0443\u043a")});
    ASSERT_TRUE(screen.IsUsable());
    const struct {
        std::u16string line;
        bool mayHold;
    } cases[] = {
        {u"BONAPARTE", true},      {u"x bOnApArTe", true}, {u"BxxxPxxxe", true}, {u"\u0416\u0423\u041a", true},
        {u"Bxxxxxxxe", false},     {u"bonapart", false},   {u"", false},         {u"onaparte bonapartx", false},
        {u"\u0416x\u041a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screen.MayHoldAny(CStringW(c.line)), c.mayHold) << Narrow(c.line);

    CGenerator generator;
    for (int i = 0; i < kExpressions; ++i) {
        std::vector<CStringA> narrowTerms;
        std::vector<CStringW> wideTerms;
        std::vector<std::u16string> terms;
        for (std::size_t t = 0; t < CTermPrefilter<CCharFuncW>::kMinTerms - 1; ++t) {
            terms.push_back(Lower(generator.Text(kLetters, 1, kMaxTermLength)));
            narrowTerms.push_back(InWidth<CCharFuncA>(terms.back()));
            wideTerms.push_back(CStringW(terms.back()));
        }
        const CFoldScreen<CCharFuncA> narrow(narrowTerms);
        const CFoldScreen<CCharFuncW> wide(wideTerms);
        const std::u16string line = generator.Text(kLetters, 0, kMaxLineLength);
        const bool holds = std::any_of(terms.begin(), terms.end(), [&](const std::u16string& term) {
            return Lower(line).find(term) != std::u16string::npos;
        });
        if (holds) {
            EXPECT_TRUE(narrow.MayHoldAny(InWidth<CCharFuncA>(line))) << Narrow(line);
            EXPECT_TRUE(wide.MayHoldAny(CStringW(line))) << Narrow(line);
        }
    }
}

// A screen of a long stretch answers as over the whole of it, and looks at a few times the units up
// to its answer: the line loop asks again after every line with a mere candidate, so a screen that
// looked at the whole stretch each time would cost the square of it. A stretch without a candidate is
// looked at about once.
TEST(TermPrefilter, FirstCandidateLooksNotFarPastItsAnswer)
{
    using BOOLEANEXPRESSION::FirstCandidateOfTests;
    using BOOLEANEXPRESSION::kFirstWindow;
    constexpr size_t kSpan = 3;
    const std::string text(1 << 20, 'x');
    // Two tests, as the windows serve screens of more than one: the first finds its start at, the
    // second never finds anything.
    const std::vector<int> tests = {0, 1};
    for (const size_t at :
         {size_t{0}, size_t{5}, kFirstWindow - 1, kFirstWindow, size_t{100000}, text.size() - 1, text.size()}) {
        size_t looked = 0;
        const auto firstStart = [&](int test, std::string_view window) {
            if (test != 0)
                return SIMDFIND::kNotFound;
            looked += window.size();
            const auto from = static_cast<size_t>(window.data() - text.data());
            return at >= from && at - from + kSpan < window.size() ? at - from : SIMDFIND::kNotFound;
        };
        const auto span = [](int) { return kSpan; };
        const size_t expected = at + kSpan < text.size() ? at : text.size();
        EXPECT_EQ(FirstCandidateOfTests(std::string_view(text), tests, firstStart, span), expected) << at;
        // The windows up to the one that holds the answer: at most a third more than the last one.
        EXPECT_LE(looked, 2 * BOOLEANEXPRESSION::kWindowGrowth * std::max(at + 1, kFirstWindow)) << at;
        if (expected == text.size()) {
            EXPECT_LT(looked, text.size() + 64 * kSpan) << "a stretch without a candidate is looked at once";
        }
    }
}

// A term that starts just before a window's end, and so ends past it, is found in the next window:
// by the pair tests of the terms as they are, and by the fold screen's tests of their other cases.
TEST(TermPrefilter, FirstCandidateFindsATermAcrossAWindowsEnd)
{
    using BOOLEANEXPRESSION::kFirstWindow;
    using BOOLEANEXPRESSION::kWindowGrowth;
    CTermPrefilter<CCharFuncA> filter;
    filter.Add(CStringA("abcdefgh"), 0);
    filter.Add(CStringA("zq"), 1);
    const CFoldScreen<CCharFuncA> fold({CStringA("abcdefgh"), CStringA("zq")});
    for (const size_t end :
         {kFirstWindow, kFirstWindow * kWindowGrowth, kFirstWindow * kWindowGrowth * kWindowGrowth}) {
        for (size_t back = 1; back <= 8; ++back) {
            std::string text(4 * kFirstWindow * kWindowGrowth * kWindowGrowth, 'x');
            const size_t at = end - back;
            text.replace(at, 8, "abcdefgh");
            EXPECT_EQ(filter.FirstCandidate(std::string_view(text)), at) << end << " " << back;
            text.replace(at, 8, "AbCdEfGh");
            EXPECT_EQ(fold.FirstCandidate(std::string_view(text)), at) << end << " " << back << " folded";
        }
    }
}

}  // namespace
}  // namespace operands_test

// A node of many plain terms rejects most lines before searching them: its verdicts must be those of
// the same terms searched one by one, and those of the obvious evaluator, on random lines.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "OperandTestSupport.h"
#include "ReferenceEvaluator.h"
#include "Wordmill/booleanexpression/TermPrefilter.h"

namespace operands_test {
namespace {

constexpr unsigned kSeed = 20261229;
constexpr int kExpressions = 400;
constexpr int kFilesPerExpression = 3;
constexpr int kMinTerms = static_cast<int>(CTermPrefilter<CCharFuncA>::kMinTerms);
constexpr int kMaxTerms = 12;
constexpr int kMaxTermLength = 10;  // past the longest prefix the filter looks at
constexpr int kMaxLines = 8;
constexpr int kMaxLineLength = 30;
constexpr int kNegatedPercent = 15;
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
    // its own, which it does not: the plain path.
    std::pair<Expr, Expr> Expressions()
    {
        const auto kind = Between(0, 1) == 0 ? Expr::Kind::Any : Expr::Kind::All;
        Expr filtered = Group(kind, {});
        Expr plain = Group(kind, {});
        const int terms = Between(kMinTerms, kMaxTerms);
        for (int i = 0; i < terms; ++i) {
            Expr term = T(Text(kLetters, 1, kMaxTermLength));
            Expr wrapped = Any({term});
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

template <typename C>
std::vector<bool> Verdicts(const Expr& e, const std::vector<std::u16string>& lines, bool collect)
{
    CTreeBuilder<Tree<C, false>> builder(std::make_shared<CTestCriteria>(), std::make_shared<CSearchTermMgr>());
    const auto root = builder.Root(e);
    // A clone made before the first line builds its own filter, as a search thread's does.
    const auto clone = std::dynamic_pointer_cast<typename Tree<C, false>::Node>(root->Clone());
    const auto verdicts = RunLines<Tree<C, false>>(*root, lines, collect);
    const auto cloneVerdicts = RunLines<Tree<C, false>>(*clone, lines, collect);
    EXPECT_EQ(cloneVerdicts, verdicts);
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

TEST(TermPrefilter, LargeGroupsDecideAsTheirTermsDoOneByOne)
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
                const auto ours = config.wide ? Verdicts<CCharFuncW>(filtered, lines, config.collect)
                                              : Verdicts<CCharFuncA>(filtered, lines, config.collect);
                const auto slow = config.wide ? Verdicts<CCharFuncW>(plain, lines, config.collect)
                                              : Verdicts<CCharFuncA>(plain, lines, config.collect);
                if ((ours != slow || ours != expected) && ++failures <= kMaxReported)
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
    for (const auto& term : terms)
        filter.Add(CStringW(term));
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

}  // namespace
}  // namespace operands_test

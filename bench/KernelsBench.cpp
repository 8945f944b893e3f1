// Finder figures: the vector substring search against the plain one for a rare word in prose-like
// lines, in both widths, the pair test of the fold screen in its two forms, and the whole per-line
// road of three term engines over the same lines.

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Wordmill/booleanexpression/BasicWildcardFind.h"
#include "Wordmill/booleanexpression/CharFunc.h"
#include "Wordmill/booleanexpression/PlainTextEngine.h"
#include "Wordmill/booleanexpression/PlainTextFind.h"
#include "Wordmill/booleanexpression/SimdFind.h"
#include "Wordmill/booleanexpression/WholeWordFind.h"
#include "Wordmill/linelist/SearchLine.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace BOOLEANEXPRESSION;

constexpr int kLines = 200000;
constexpr size_t kLineLength = 80;
constexpr int kRounds = 5;  // the best of these counts
constexpr unsigned kSeed = 20240611;
const char* const kWords[] = {"the",   "of",     "and",     "a",      "to",      "in",    "is",   "you",
                              "that",  "it",     "he",      "was",    "for",     "on",    "are",  "as",
                              "with",  "his",    "they",    "at",     "be",      "this",  "have", "from",
                              "river", "window", "morning", "silver", "kitchen", "garden"};
// A rare word, and one whose first letter is common, which stops a search that looks for the first
// letter alone at every few characters.
const char16_t kRareWord[] = u"zygote";
const char16_t kCommonStart[] = u"ethereal";

template <typename Char>
std::vector<std::basic_string<Char>> MakeLines()
{
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<size_t> pick(0, std::size(kWords) - 1);
    std::vector<std::basic_string<Char>> lines(kLines);
    for (auto& line : lines) {
        while (line.size() < kLineLength) {
            for (const char* c = kWords[pick(random)]; *c; ++c)
                line.push_back(static_cast<Char>(*c));
            line.push_back(Char(' '));
        }
    }
    return lines;
}

template <typename Work>
double BestSeconds(Work&& work)
{
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

template <typename Char>
void CompareSearches(const char* width, std::u16string_view word)
{
    using View = std::basic_string_view<Char>;
    const auto lines = MakeLines<Char>();
    const std::basic_string<Char> needle(word.begin(), word.end());
    size_t found = 0;
    const double plain = BestSeconds([&] {
        for (const auto& line : lines)
            found += SIMDFIND::plain::Find(View(line), View(needle), 0) != SIMDFIND::kNotFound;
    });
    const double vector = BestSeconds([&] {
        for (const auto& line : lines)
            found += SIMDFIND::Find(View(line), View(needle), 0) != SIMDFIND::kNotFound;
    });
    std::printf("%-6s search for %-8s %d lines: plain %.2f ms, vector %.2f ms, plain / vector %.2f (%zu found)\n",
                width, std::string(word.begin(), word.end()).c_str(), kLines, plain * 1e3, vector * 1e3, plain / vector,
                found);
}

// The pair test of a term ignoring case, over lines that fail it: each end's four fold forms
// compared one by one (a letter's two cases, repeated to fill), against its two cases in one compare
// with the sets' lanes made once.
template <typename Char>
void ComparePairTests(const char* width, std::u16string_view word)
{
    using View = std::basic_string_view<Char>;
    constexpr size_t kForms = 4;
    constexpr Char kCaseBit = 0x20;
    const auto lines = MakeLines<Char>();
    const auto both = [](char16_t c) {
        const auto lower = static_cast<Char>(c);
        const auto upper = static_cast<Char>(lower & ~kCaseBit);
        return std::array<Char, kForms>{lower, upper, lower, lower};
    };
    const auto firsts = both(word.front());
    const auto lasts = both(word.back());
    const size_t span = word.size() - 1;
    using Forms = SIMDFIND::UnitForms<Char, 1>;
    const SIMDFIND::CPairTest<Char, Forms, Forms> ready(Forms{{firsts[0]}, {kCaseBit}}, Forms{{lasts[0]}, {kCaseBit}},
                                                        span);
    size_t found = 0;
    const double each = BestSeconds([&] {
        for (const auto& line : lines)
            found += SIMDFIND::HasPairStart(View(line), firsts, lasts, span);
    });
    const double distinct = BestSeconds([&] {
        for (const auto& line : lines)
            found += ready(View(line));
    });
    std::printf("%-6s pair test for %-8s %d lines: four forms %.2f ms, two in one %.2f ms, ratio %.2f (%zu found)\n",
                width, std::string(word.begin(), word.end()).c_str(), kLines, each * 1e3, distinct * 1e3,
                each / distinct, found);
}

template <typename C, typename F>
double EngineSeconds(const std::vector<typename C::StringType>& lines, const typename C::StringType& term)
{
    const auto criteria = std::make_shared<CMatchCriteria>();
    const CPlainTextEngine<C, F> engine(term, false, criteria, nullptr);
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = std::make_shared<CSearchLine>(true);
    line->HitList();
    return BestSeconds([&] {
        for (const auto& text : lines)
            engine.GetLineStatus(line, text);
    });
}

void CompareEngines()
{
    std::vector<CStringW> lines;
    for (auto& line : MakeLines<WCHAR>())
        lines.emplace_back(std::move(line));
    const double plain = EngineSeconds<CCharFuncW, CPlainTextFind<CCharFuncW>>(lines, kRareWord);
    const double word = EngineSeconds<CCharFuncW, CWholeWordFind<CCharFuncW>>(lines, kRareWord);
    const double wildcard =
        EngineSeconds<CCharFuncW, CBasicWildcardFind<CCharFuncW, WildcardGap::Word>>(lines, u"zyg*te");
    std::printf("wide term engines, %d lines: plain %.2f ms, whole word / plain %.2f, wildcard / plain %.2f\n", kLines,
                plain * 1e3, word / plain, wildcard / plain);
}

}  // namespace

int main()
{
    for (const std::u16string_view word : {kRareWord, kCommonStart}) {
        CompareSearches<char>("narrow", word);
        CompareSearches<char16_t>("wide", word);
    }
    ComparePairTests<char>("narrow", kRareWord);
    ComparePairTests<char16_t>("wide", kRareWord);
    CompareEngines();
    return 0;
}

/*
 * Draws random texts from a fixed seed and requires the searches of SIMDFIND to give the same
 * answers as their SIMDFIND::plain counterparts. RandomText supplies the texts and the units to
 * look for, and the check templates run for char and for char16_t because a 16-byte block holds 16
 * units of one and 8 of the other. One group of checks covers whole needles, the others cover
 * pairs and triples of units set a given span apart. The reference is the plain search, so these
 * checks show agreement with it; the last test adds a few answers worked out by hand.
 */
#include "Wordmill/booleanexpression/SimdFind.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace {

// Each check seeds its own generator with this value, so a failing text number can be reached
// again by running that check alone.
constexpr unsigned kSeed = 20240611;
constexpr int kTexts = 300;
// 70 narrow units make four blocks and 6 bytes over, 70 wide ones eight blocks and 12 bytes over,
// so both widths meet texts with a partial block at the end.
constexpr size_t kMaxTextLength = 70;
// Longer than a block in both widths, so some needles cannot fit in one block.
constexpr size_t kMaxNeedleLength = 20;
// Counted in bytes; divide by sizeof(Char) to get units.
constexpr size_t kBlock = 16;

// A small alphabet makes near misses common: first and last units that match around a middle that
// does not.
template <typename Char>
std::basic_string<Char> RandomText(std::mt19937& random, size_t length)
{
    // The wide alphabet mixes units that share their low byte, which a byte-wise compare would confuse.
    static const Char kAlphabet[] = {Char('a'),
                                     Char('b'),
                                     Char('c'),
                                     Char('A'),
                                     static_cast<Char>(sizeof(Char) > 1 ? 0x0161 : 0xE1),
                                     static_cast<Char>(sizeof(Char) > 1 ? 0x6261 : 0x80)};
    // The upper end of the distribution is inclusive, hence the size less one.
    std::uniform_int_distribution<size_t> pick(0, std::size(kAlphabet) - 1);
    std::basic_string<Char> text(length, Char());
    for (auto& c : text)
        c = kAlphabet[pick(random)];
    return text;
}

// Compares Find with the plain one for each needle from each starting position. The text, the
// needle length and the needles come from one generator, so changing the order or number of draws
// changes the texts that follow.
template <typename Char>
void CheckAgainstPlainSearch()
{
    using View = std::basic_string_view<Char>;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<size_t> lengths(0, kMaxTextLength);
    std::uniform_int_distribution<size_t> needleLengths(1, kMaxNeedleLength);
    for (int t = 0; t < kTexts; ++t) {
        const auto text = RandomText<Char>(random, lengths(random));
        // Starts at 1, so empty needles do not occur here; the last test covers them.
        const size_t m = needleLengths(random);
        // Needles cut from the text across every seam of the 16-byte blocks, and random ones.
        std::vector<std::basic_string<Char>> needles{RandomText<Char>(random, m)};
        // A needle takes some units before the seam and the rest after it. With char, m = 10 and
        // seam = 16, before is 1, 4 and 7, which cuts needles at 15, 12 and 9. The test before < m
        // keeps at least one unit past the seam, before <= seam keeps the unsigned subtraction
        // from wrapping, and the inner test drops needles that would run past the end.
        for (size_t seam = kBlock / sizeof(Char); seam < text.size(); seam += kBlock / sizeof(Char))
            for (size_t before = 1; before < m && before <= seam; before += 3)
                if (seam - before + m <= text.size())
                    needles.push_back(text.substr(seam - before, m));
        // The starting position goes to the end of the text and one past it, where the two
        // searches must still agree.
        for (const auto& needle : needles)
            for (size_t from = 0; from <= text.size() + 1; ++from)
                ASSERT_EQ(SIMDFIND::Find(View(text), View(needle), from),
                          SIMDFIND::plain::Find(View(text), View(needle), from))
                    << "text " << t << " from " << from << " needle length " << needle.size();
    }
}

TEST(SimdFind, AgreesWithThePlainSearchOnRandomNarrowText)
{
    CheckAgainstPlainSearch<char>();
}

TEST(SimdFind, AgreesWithThePlainSearchOnRandomWideText)
{
    CheckAgainstPlainSearch<char16_t>();
}

// Sets of units as the fold screen makes them, repeats filling the rest; every span over every
// length, so that the short, overlapping and whole-block forms all meet the plain one.
template <typename Char>
void CheckPairStartsAgainstThePlainTest()
{
    using View = std::basic_string_view<Char>;
    // Fixed size of both sets; sets with fewer different units are filled up by repeating them.
    constexpr size_t kUnits = 4;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<size_t> lengths(0, kMaxTextLength);
    for (int t = 0; t < kTexts; ++t) {
        const auto text = RandomText<Char>(random, lengths(random));
        const auto a = RandomText<Char>(random, kUnits);
        const auto b = RandomText<Char>(random, kUnits);
        std::array<Char, kUnits> firsts{};
        std::array<Char, kUnits> lasts{};
        // The modulus sets how many drawn units are used, from 1 to 4, and the two sets change at
        // different rates. For t = 5 the firsts use 2 units (a0 a1 a0 a1) and the lasts 3 (b0 b1
        // b2 b0).
        for (size_t k = 0; k < kUnits; ++k) {
            firsts[k] = a[k % (static_cast<size_t>(t) % kUnits + 1)];
            lasts[k] = b[k % (static_cast<size_t>(t / 2) % kUnits + 1)];
        }
        // Goes past the length of the text, so spans too long to fit are compared too.
        for (size_t span = 0; span <= text.size() + 1; ++span) {
            const bool expected = SIMDFIND::plain::HasPairStart(View(text), firsts, lasts, span);
            ASSERT_EQ(SIMDFIND::HasPairStart(View(text), firsts, lasts, span), expected)
                << "text " << t << " span " << span;
            // The same question asked of a test object, which takes the sets and the span once and
            // is then applied to the text. FirstStart must also agree on the position, not just on
            // whether there is one.
            const SIMDFIND::CPairTest<Char, decltype(firsts), decltype(lasts)> ready(firsts, lasts, span);
            ASSERT_EQ(ready(View(text)), expected) << "text " << t << " span " << span;
            ASSERT_EQ(ready.FirstStart(View(text)), SIMDFIND::plain::FirstPairStart(View(text), firsts, lasts, span))
                << "text " << t << " span " << span;
        }
    }
}

// Sparse texts, so that the first start falls anywhere, in the tail block and the short forms too:
// every length around a few blocks, every span and middle offset.
template <typename Char>
void CheckFirstStartsOnSparseText()
{
    using View = std::basic_string_view<Char>;
    using One = SIMDFIND::UnitForms<Char, 1>;
    constexpr int kTextsPerLength = 12;
    // pick draws from 0 to 10 inclusive, so a unit is 'a' once in 11 draws.
    constexpr size_t kSparseness = 10;
    const Char a = Char('a');
    const Char b = Char('b');
    // The wide filler holds the byte of 'a' and the byte of 'b', so a compare by bytes would take
    // filler for a hit.
    const Char filler = static_cast<Char>(sizeof(Char) > 1 ? 0x6261 : 'x');
    // 'a' alone, and 'a' or 'b' in one entry one bit apart (0x61, 0x62 differ in two bits, so 'a' | 'c').
    const One firsts{{a}, {Char(0)}};
    // The value carries the bit: 0x63 is 'c', and 0x63 without 0x02 is 0x61, 'a'. The texts here
    // hold no 'c', so the middle is met through 'a'.
    const One middles{{Char('c')}, {Char(0x02)}};
    const One lasts{{b}, {Char(0)}};
    const std::array<Char, 1> firstUnits{a};
    const std::array<Char, 2> middleUnits{a, Char('c')};
    const std::array<Char, 1> lastUnits{b};
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<size_t> pick(0, kSparseness);
    for (size_t length = 0; length <= kMaxTextLength; ++length) {
        for (int t = 0; t < kTextsPerLength; ++t) {
            std::basic_string<Char> text(length, filler);
            // The second draw is made when the first is not 0, which gives 'b' in 10 of 121 cases
            // and filler in 100 of 121.
            for (auto& c : text)
                c = pick(random) == 0 ? a : pick(random) == 0 ? b : filler;
            for (size_t span = 0; span <= length + 1; ++span) {
                const SIMDFIND::CPairTest<Char, One, One> pair(firsts, lasts, span);
                ASSERT_EQ(pair.FirstStart(View(text)),
                          SIMDFIND::plain::FirstPairStart(View(text), firstUnits, lastUnits, span))
                    << "length " << length << " span " << span;
                // Both ends are included, so the middle unit may coincide with the first or the
                // last one.
                for (size_t offset = 0; offset <= span; ++offset) {
                    const SIMDFIND::CTripleTest<Char, One, One, One> triple(firsts, middles, offset, lasts, span);
                    ASSERT_EQ(
                        triple.FirstStart(View(text)),
                        SIMDFIND::plain::FirstTripleStart(View(text), firstUnits, middleUnits, offset, lastUnits, span))
                        << "length " << length << " span " << span << " offset " << offset;
                }
            }
        }
    }
}

TEST(SimdFind, FirstStartsAgreeWithThePlainTestOnSparseTextInBothWidths)
{
    CheckFirstStartsOnSparseText<char>();
    CheckFirstStartsOnSparseText<char16_t>();
}

// Entries of one unit or of two units one bit apart, the bit chosen to pair units of the alphabet and
// to fall in the high byte; the pair and the triple tests, against the plain tests over the same units
// listed one by one, at every span and every middle offset.
template <typename Char>
void CheckFormsAgainstTheirUnits()
{
    using View = std::basic_string_view<Char>;
    constexpr size_t kEntries = 2;
    // Zero leaves an entry with one unit. 0x20 pairs 'a' with 'A', 0x01 pairs 'c' with 'b', and
    // the last one pairs 0x6261 with 0x0061 in wide text or 0xE1 with 0x61 in narrow text.
    static const Char kBits[] = {Char(0), Char(0x20), Char(0x01), static_cast<Char>(sizeof(Char) > 1 ? 0x6200 : 0x80)};
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<size_t> lengths(0, kMaxTextLength);
    std::uniform_int_distribution<size_t> pickBits(0, std::size(kBits) - 1);
    // Fills a set of forms and the list of units it stands for, which must stay in step. The value
    // is stored with its bits set: 'A' (0x41) with bits 0x20 becomes 0x61, listed as 0x61 and
    // 0x41. With no bits the same unit is listed twice.
    const auto randomForms = [&](SIMDFIND::UnitForms<Char, kEntries>& forms, std::array<Char, 2 * kEntries>& units) {
        const auto values = RandomText<Char>(random, kEntries);
        for (size_t k = 0; k < kEntries; ++k) {
            forms.bits[k] = kBits[pickBits(random)];
            forms.values[k] = static_cast<Char>(values[k] | forms.bits[k]);
            units[2 * k] = forms.values[k];
            units[2 * k + 1] = static_cast<Char>(forms.values[k] & ~forms.bits[k]);
        }
    };
    for (int t = 0; t < kTexts; ++t) {
        const auto text = RandomText<Char>(random, lengths(random));
        SIMDFIND::UnitForms<Char, kEntries> firsts;
        SIMDFIND::UnitForms<Char, kEntries> middles;
        SIMDFIND::UnitForms<Char, kEntries> lasts;
        std::array<Char, 2 * kEntries> firstUnits{};
        std::array<Char, 2 * kEntries> middleUnits{};
        std::array<Char, 2 * kEntries> lastUnits{};
        randomForms(firsts, firstUnits);
        randomForms(middles, middleUnits);
        randomForms(lasts, lastUnits);
        for (size_t span = 0; span <= text.size() + 1; ++span) {
            for (size_t offset = 0; offset <= span; ++offset) {
                const bool expected =
                    SIMDFIND::plain::HasTripleStart(View(text), firstUnits, middleUnits, offset, lastUnits, span);
                const SIMDFIND::CTripleTest<Char, decltype(firsts), decltype(middles), decltype(lasts)> ready(
                    firsts, middles, offset, lasts, span);
                ASSERT_EQ(ready(View(text)), expected) << "text " << t << " span " << span << " offset " << offset;
                ASSERT_EQ(
                    ready.FirstStart(View(text)),
                    SIMDFIND::plain::FirstTripleStart(View(text), firstUnits, middleUnits, offset, lastUnits, span))
                    << "text " << t << " span " << span << " offset " << offset;
                // The plain test is also run on the forms themselves, so its reading of forms is
                // held to the listed units too.
                ASSERT_EQ(SIMDFIND::plain::HasTripleStart(View(text), firsts, middles, offset, lasts, span), expected)
                    << "text " << t << " span " << span << " offset " << offset;
            }
            // A pair has no middle, so this is checked once per span, outside the offset loop.
            const bool expected = SIMDFIND::plain::HasPairStart(View(text), firstUnits, lastUnits, span);
            ASSERT_EQ(SIMDFIND::HasPairStart(View(text), firsts, lasts, span), expected)
                << "text " << t << " span " << span;
            ASSERT_EQ(SIMDFIND::plain::HasPairStart(View(text), firsts, lasts, span), expected)
                << "text " << t << " span " << span;
            const SIMDFIND::CPairTest<Char, decltype(firsts), decltype(lasts)> ready(firsts, lasts, span);
            ASSERT_EQ(ready(View(text)), expected) << "text " << t << " span " << span;
        }
    }
}

TEST(SimdFind, PairStartsAgreeWithThePlainTestInBothWidths)
{
    CheckPairStartsAgainstThePlainTest<char>();
    CheckPairStartsAgainstThePlainTest<char16_t>();
    CheckFormsAgainstTheirUnits<char>();
    CheckFormsAgainstTheirUnits<char16_t>();
}

TEST(SimdFind, FindsAtTheVeryEndAndNeverAnEmptyNeedle)
{
    // 33 wide units are four blocks of 8 and one unit more. With 'b' at index 32 the match starts
    // at 31, the last unit of the fourth block, and ends beyond it.
    const std::u16string text(33, u'a');
    const std::u16string needle = u"ab";
    std::u16string tail = text;
    tail.back() = u'b';
    EXPECT_EQ(SIMDFIND::Find<char16_t>(tail, needle, 0), 31u);
    EXPECT_EQ(SIMDFIND::Find<char16_t>(text, needle, 0), SIMDFIND::kNotFound);
    // Differs from the find of the standard string classes, which reports an empty needle at the
    // starting position.
    EXPECT_EQ(SIMDFIND::Find<char16_t>(text, u"", 0), SIMDFIND::kNotFound);
    EXPECT_EQ(SIMDFIND::Find<char>("abc", "abcd", 0), SIMDFIND::kNotFound);
}

}  // namespace

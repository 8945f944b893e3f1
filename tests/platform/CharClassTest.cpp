// Case and character classes: one unit in, one unit out, for wide text and the ANSI page, and the
// locale handles over them.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>

#include "PlatformTestSupport.h"
#include "WideCharTables.h"
#include "platform/CString.h"
#include "platform/CharClass.h"
#include "platform/Locale.h"

using platform_test::ScopedHives;

namespace {

std::u16string LowerWide(std::u16string text)
{
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

TEST(CharClass, ServedTablesAreTheUnicodeData)
{
    // The tables the library serves were derived when it was built: they must be what the Unicode
    // data of the running process gives, for every unit.
    auto derived = std::make_unique<PLATFORM::WideCharTables>();
    PLATFORM::DeriveWideCharTables(derived.get());
    const WORD* types = GetCharTypeTableW();
    const WCHAR* lower = GetLowerCaseTableW();
    const WCHAR* upper = GetUpperCaseTableW();
    size_t differences = 0;
    size_t first = kWideTableSize;
    for (size_t unit = 0; unit < kWideTableSize; ++unit) {
        if (types[unit] != derived->types[unit] || lower[unit] != derived->lower[unit] ||
            upper[unit] != derived->upper[unit]) {
            first = std::min(first, unit);
            ++differences;
        }
    }
    EXPECT_EQ(differences, 0u) << "the first at unit " << first;
    EXPECT_EQ(PLATFORM::kBuiltWideCharTables.nearLowerByDistance, derived->nearLowerByDistance);
    // The Unicode data moves the near blocks by their fixed distances.
    EXPECT_TRUE(derived->nearLowerByDistance);
}

TEST(CharClass, CaseKeepsEveryPosition)
{
    // ß and ŉ grow under full case mapping and İ shrinks; here each stays one unit.
    std::u16string text = u"Straße İstanbul ŉ ÀÉÎ \U0001F600 Ǆ";
    const size_t length = text.size();
    CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    EXPECT_EQ(text, u"STRAßE İSTANBUL ŉ ÀÉÎ \U0001F600 Ǆ");
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    EXPECT_EQ(text, u"straße istanbul ŉ àéî \U0001F600 ǆ");
    EXPECT_EQ(text.size(), length);

    ScopedHives noRegistry;
    std::string narrow = "Caf\xC9 \x8A\x9A \xFF";  // É Š š ÿ in 1252
    CharLowerBuffA(narrow.data(), static_cast<DWORD>(narrow.size()));
    EXPECT_EQ(narrow, "caf\xE9 \x9A\x9A \xFF");
    CharUpperBuffA(narrow.data(), static_cast<DWORD>(narrow.size()));
    EXPECT_EQ(narrow, "CAF\xC9 \x8A\x8A \x9F");  // ÿ has its capital Ÿ at 9F
}

TEST(CharClass, NarrowCaseStepsOverTwoByteCharacters)
{
    ScopedHives japanese("[System\\Locale]\nCodePage=dword:932\n");
    std::string text = "AB\x83\x41\x82\x61";  // A B ア Ａ: the trail bytes 41 and 61 are no letters
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    EXPECT_EQ(text, "ab\x83\x41\x82\x61");
}

// The fold of the page's tables, one byte at a time.
std::string FoldByteByByte(std::string text, const BYTE* table, const NarrowCharTables& tables)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<BYTE>(text[i]);
        if (tables.leadByte[byte])
            ++i;
        else
            text[i] = static_cast<char>(table[byte]);
    }
    return text;
}

TEST(CharClass, NarrowCaseAtEveryOffset)
{
    struct Page {
        const char* hive;
        std::string_view special;  // a character that is not ASCII, placed at every offset
    };
    const Page pages[] = {
        {"", "\xC9"},
        {"[System\\Locale]\nCodePage=dword:932\n", "\x83\x41"},  // its trail byte looks like A
        {"[System\\Locale]\nCodePage=dword:932\n", "\x82\x61"},
    };
    const std::string ascii = "Mixed CASE text, with Signs: @[`{ and Z a z; then more Letters AZaz.";
    for (const Page& page : pages) {
        ScopedHives hives(page.hive);
        const NarrowCharTables& tables = *GetNarrowCharTables(CP_ACP);
        for (size_t at = 0; at <= ascii.size(); ++at) {
            SCOPED_TRACE(testing::Message() << (&page - pages) << " at " << at);
            const std::string text = ascii.substr(0, at) + std::string(page.special) + ascii.substr(at);
            std::string lower = text;
            CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
            EXPECT_EQ(lower, FoldByteByByte(text, tables.lower, tables));
            std::string upper = text;
            CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
            EXPECT_EQ(upper, FoldByteByByte(text, tables.upper, tables));
        }
    }
}

TEST(CharClass, WideLowerAsTheTableOnRandomText)
{
    // Runs of Latin-1 and of Cyrillic capitals and small letters, which the fold takes many at a
    // time, broken now and then by units of other blocks, surrogates among them.
    EXPECT_EQ(LowerWide(u"ЁЛКА И ЁЖ Ѐ Џ Ѡ × ÞÀ ß Ÿ"), u"ёлка и ёж ѐ џ ѡ × þà ß ÿ");
    const WCHAR kinds[][2] = {{u'A', 58}, {0x00A0, 96}, {0x0400, 96}, {0x0460, 160}, {0x0370, 144}, {0xD800, 2048}};
    constexpr size_t kNearKinds = 3;
    std::mt19937 random(20261229);
    const WCHAR* const table = GetLowerCaseTableW();
    for (int round = 0; round < 3000; ++round) {
        std::u16string text(random() % 40, u' ');
        for (auto& ch : text) {
            const bool rare = random() % 32 == 0;
            const auto& kind = kinds[rare ? random() % std::size(kinds) : random() % kNearKinds];
            ch = static_cast<WCHAR>(kind[0] + random() % kind[1]);
        }
        std::u16string expected = text;
        for (auto& ch : expected)
            ch = table[ch];
        ASSERT_EQ(LowerWide(text), expected) << "round " << round;
    }
}

TEST(CharClass, ClassesAsWindowsSeesThem)
{
    struct Case {
        WCHAR ch;
        bool alpha, digit, space, punct, upper, lower;
    };
    const Case cases[] = {
        {u'a', true, false, false, false, false, true},
        {u'Ä', true, false, false, false, true, false},
        {u'7', false, true, false, false, false, false},
        {u'\u0663', false, true, false, false, false, false},  // Arabic-Indic three
        {u'\u3042', true, false, false, false, false, false},
        {u'\u0915', true, false, false, false, false, false},  // Devanagari ka
        {u'\u093E', true, false, false, false, false, false},  // its vowel sign belongs to the word
        {u' ', false, false, true, false, false, false},
        {u'\u00A0', false, false, true, false, false, false},
        {u'\u3000', false, false, true, false, false, false},
        {u'_', false, false, false, true, false, false},
        {u'\u00BF', false, false, false, true, false, false},
        {0xD83D, false, false, false, false, false, false},  // a surrogate half has no class
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ch));
        const auto has = [&](WORD bits) { return (GetCharTypeW(c.ch) & bits) != 0; };
        EXPECT_EQ(has(C1_ALPHA), c.alpha);
        EXPECT_EQ(IsCharDigitW(c.ch), c.digit);
        EXPECT_EQ(IsCharSpaceW(c.ch), c.space);
        EXPECT_EQ(has(C1_PUNCT), c.punct);
        EXPECT_EQ(has(C1_UPPER), c.upper);
        EXPECT_EQ(has(C1_LOWER), c.lower);
        EXPECT_EQ(has(C1_ALNUM), c.alpha || c.digit);
    }
    // Unicode calls these symbols; Windows calls them punctuation.
    for (const char16_t ch : std::u16string_view(u"$+<=>^`|~!\"#%&'()*,-./:;?@[\\]{}"))
        EXPECT_NE(GetCharTypeW(ch) & C1_PUNCT, 0) << static_cast<char>(ch);
}

TEST(Locale, HandlesOverTheTables)
{
    ScopedHives noRegistry;
    _locale_t locale = _create_locale(LC_ALL, "");
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(_create_locale(LC_ALL, "tlh_Klingon"), nullptr);
    EXPECT_EQ(_towlower_l(u'Ä', locale), u'ä');
    EXPECT_EQ(_tolower_l(0xC4, locale), 0xE4);
    EXPECT_EQ(_tolower_l(static_cast<char>(0xC4), locale), 0xE4);  // a signed char is its byte
    EXPECT_EQ(_tolower_l(-1, locale), -1);
    EXPECT_TRUE(_iswalnum_l(u'é', locale));
    EXPECT_FALSE(_iswalnum_l(u'_', locale));
    EXPECT_TRUE(_isalpha_l(0xE9, locale));
    EXPECT_EQ(_locale_pctype(locale)[0xE9] & C1_ALNUM, C1_LOWER | C1_ALPHA);
    EXPECT_EQ(_locale_pctype(locale)['5'] & C1_ALNUM, C1_DIGIT);

    WCHAR wide[] = u"ÄBC";
    EXPECT_EQ(_wcslwr_s_l(wide, 4, locale), 0);
    EXPECT_EQ(std::u16string(wide), u"äbc");
    char narrow[] = {'A', 'B'};  // no terminator inside the buffer
    EXPECT_EQ(_strlwr_s_l(narrow, sizeof narrow, locale), EINVAL);
    EXPECT_EQ(_strlwr_s_l(nullptr, 4, locale), EINVAL);
    _free_locale(locale);
}

}  // namespace

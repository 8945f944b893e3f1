// Code pages convert as Windows converts them: tables of bytes and text in both directions.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "CodePageInternal.h"
#include "PlatformTestSupport.h"
#include "platform/LastError.h"

using platform_test::ScopedHives;
using platform_test::ToNarrow;
using platform_test::ToWide;

namespace {

struct RoundTrip {
    UINT codePage;
    std::string_view bytes;
    std::u16string_view text;
};

// Characters the page has: the bytes give the text and the text gives the bytes back.
const RoundTrip kRoundTrips[] = {
    {1252, "plain ascii", u"plain ascii"},
    {1252, "caf\xE9 \x80 \x9F", u"caf\u00E9 \u20AC \u0178"},
    {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // the holes are C1 controls
    {932, "\x82\xA0\x83\x41", u"\u3042\u30A2"},
    {932, "\xB1 \\~", u"\uFF71 \\~"},
    {932, "\x1A\x1C\x7F", u"\u001A\u001C\u007F"},  // not rotated as in the IBM tables
    {932, "\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
    {437, "\x1A\x1C\x7F\x80", u"\u001A\u001C\u007F\u00C7"},
    {850, "\x1A\x1C\x7F", u"\u001A\u001C\u007F"},
    {866, "\x1A\x1C\x7F\x80", u"\u001A\u001C\u007F\u0410"},
    {CP_UTF8, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
    // ASCII widened in blocks, then a byte of the page's own past them
    {1252, "0123456789abcdefghijklmnopqrstuv", u"0123456789abcdefghijklmnopqrstuv"},
    {1252, "0123456789abcdefghij\xE9", u"0123456789abcdefghij\u00E9"},
    {932, "0123456789abcdefghij\x82\xA0", u"0123456789abcdefghij\u3042"},
};

TEST(CodePage, ConvertsBothWaysAsWindows)
{
    ScopedHives noRegistry;
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ", case " << (&c - kRoundTrips));
        EXPECT_EQ(ToWide(c.codePage, c.bytes), c.text);
        EXPECT_EQ(ToWide(c.codePage, c.bytes, MB_ERR_INVALID_CHARS), c.text);
        BOOL usedDefault = TRUE;
        BOOL* ask = c.codePage == CP_UTF8 ? nullptr : &usedDefault;
        EXPECT_EQ(ToNarrow(c.codePage, c.text, ask), c.bytes);
        if (ask) {
            EXPECT_FALSE(usedDefault);
        }
    }
}

struct Substitution {
    UINT codePage;
    std::u16string_view text;
    const char* defaultChar;
    std::string_view bytes;
};

// Characters the page lacks: substituted, never approximated, once per UTF-16 unit.
const Substitution kSubstitutions[] = {
    {1252, u"A\u0100B", nullptr, "A?B"},   // no best fit to "A"
    {1252, u"\U0001F600", nullptr, "??"},  // two units, two defaults
    {1252, u"x\xD800y", nullptr, "x?y"},   // a lone surrogate
    {1252, u"\u3042", "#", "#"},           // the caller's default
    {932, u"\u00A5\u3042", nullptr, "?\x82\xA0"},
    {932, u"\u00E9", "\x82\xA0", "\x82\xA0"},  // a two-byte default in a two-byte page
};

TEST(CodePage, SubstitutesWhatThePageLacks)
{
    for (const auto& c : kSubstitutions) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - kSubstitutions));
        BOOL usedDefault = FALSE;
        EXPECT_EQ(ToNarrow(c.codePage, c.text, &usedDefault, c.defaultChar), c.bytes);
        EXPECT_TRUE(usedDefault);
    }
}

struct Invalid {
    UINT codePage;
    std::string_view bytes;
    std::u16string_view text;
};

// Ill-formed input: one replacement for each maximal ill-formed part; strict conversion refuses it.
const Invalid kInvalid[] = {
    {CP_UTF8, "a\xC3", u"a\uFFFD"},
    {CP_UTF8, "\xE2\x82z", u"\uFFFDz"},                          // a truncated sequence is one part
    {CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
    {CP_UTF8, "\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
    {CP_UTF8, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    {CP_UTF8, "\xFF", u"\uFFFD"},
    {932, "a\x82", u"a\u30FB"},  // a lead byte without its trail
    {932, "\x82 ", u"\u30FB "},  // a trail that is none: the blank stays
};

TEST(CodePage, ReplacesIllFormedInput)
{
    for (const auto& c : kInvalid) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - kInvalid));
        EXPECT_EQ(ToWide(c.codePage, c.bytes), c.text);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                      static_cast<int>(c.bytes.size()), nullptr, 0),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
}

TEST(CodePage, LoneSurrogatesInUtf8)
{
    EXPECT_EQ(ToNarrow(CP_UTF8, u"a\xDC00"), "a\xEF\xBF\xBD");
    EXPECT_EQ(ToNarrow(CP_UTF8, u"a\xDC00", nullptr, nullptr, WC_ERR_INVALID_CHARS), "<failed>");
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    BOOL usedDefault;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &usedDefault), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePage, SizesFirstAndShortBuffers)
{
    // -1 converts the terminator too.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", -1, nullptr, 0, nullptr, nullptr), 3);

    struct Short {
        UINT codePage;
        std::string_view bytes;
    };
    for (const Short c : {Short{CP_UTF8, "abc"}, Short{CP_UTF8, "\xC3\xA9\xC3\xA9\xC3\xA9"},
                          Short{1252, "\xE9\xE9\xE9"}, Short{932, "\x82\xA0\x82\xA0\x82\xA0"}}) {
        SCOPED_TRACE(c.codePage);
        WCHAR two[2];
        EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.data(), static_cast<int>(c.bytes.size()), two, 2), 0);
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        const std::u16string text = ToWide(c.codePage, c.bytes);
        char one[1];
        EXPECT_EQ(
            WideCharToMultiByte(c.codePage, 0, text.data(), static_cast<int>(text.size()), one, 1, nullptr, nullptr),
            0);
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    }

    WCHAR out[4];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, out, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, out, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", 3, out, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "abc", 3, out, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST(CodePage, BuiltPagesAreWhatIcuDescribes)
{
    // The ANSI page that holds when the registry names none was described when the library was
    // built; the ICU of the running process must describe it the same, byte for byte and unit for unit.
    ScopedHives noRegistry;
    const UINT ansi = GetACP();
    const PLATFORM::CodePage* built = PLATFORM::BuiltCodePage(ansi);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(PLATFORM::FindCodePage(ansi), built);
    const std::unique_ptr<PLATFORM::CodePage> described = PLATFORM::DescribeCodePage(ansi);
    ASSERT_NE(described, nullptr);
    const std::unique_ptr<const PLATFORM::SingleBytePage> single(described->single);
    ASSERT_EQ(described->kind, PLATFORM::PageKind::SingleByte);
    EXPECT_EQ(built->kind, described->kind);
    EXPECT_EQ(built->codePage, described->codePage);
    EXPECT_EQ(built->asciiTransparent, described->asciiTransparent);
    EXPECT_EQ(built->icu, nullptr);
    EXPECT_TRUE(built->single->toWide == single->toWide);
    EXPECT_TRUE(built->single->defined == single->defined);
    EXPECT_TRUE(built->single->fromWide == single->fromWide);
    EXPECT_EQ(PLATFORM::BuiltCodePage(1250), nullptr);
}

TEST(CodePage, LeadBytesAndValidPages)
{
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x82));
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0xE0));
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0x41));
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xB1));  // a half-width katakana stands alone
    EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0x82));
    EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xC3));

    for (const UINT page : {437u, 850u, 866u, 932u, 936u, 949u, 950u, 1250u, 1252u, 28591u, CP_UTF8})
        EXPECT_TRUE(IsValidCodePage(page)) << page;
    for (const UINT page : {CP_ACP, CP_OEMCP, CP_UTF16LE, 1u << 20})
        EXPECT_FALSE(IsValidCodePage(page)) << page;
}

TEST(CodePage, AnsiPageFollowsTheRegistry)
{
    {
        ScopedHives noRegistry;
        EXPECT_EQ(GetACP(), 1252u);
        EXPECT_EQ(GetOEMCP(), 437u);
        EXPECT_EQ(ToWide(CP_ACP, "\x80"), u"\u20AC");
    }
    {
        ScopedHives japanese("[System\\Locale]\nCodePage=dword:932\n");
        EXPECT_EQ(GetACP(), 932u);
        EXPECT_EQ(ToWide(CP_ACP, "\x82\xA0"), u"\u3042");
        EXPECT_TRUE(IsDBCSLeadByteEx(CP_ACP, 0x82));
    }
    {
        ScopedHives unknownPage("[System\\Locale]\nCodePage=dword:4242\n");
        EXPECT_EQ(GetACP(), 1252u);
    }
}

TEST(CodePage, LongTextsOnEveryPath)
{
    // Long enough for every chunked loop; ASCII runs between characters of every width.
    std::u16string text;
    for (int i = 0; i < 2000; ++i)
        text += u"plain \u3042\u30A2\uFF71 ";
    for (const UINT page : {CP_UTF8, 932u}) {
        const std::string bytes = ToNarrow(page, text);
        EXPECT_TRUE(ToWide(page, bytes) == text) << page;
    }
}

TEST(CodePage, Utf8RunsEndAnywhere)
{
    // ASCII runs of every length around the widening block, then two-byte characters, then what ends
    // such a run: a longer character, a cut or broken sequence, the end.
    struct Tail {
        std::string_view bytes;
        std::u16string_view text;
    };
    const Tail tails[] = {
        {"", u""},
        {"\xE2\x82\xAC!", u"\u20AC!"},
        {"\xD0", u"\uFFFD"},
        {"\xD0z", u"\uFFFDz"},
        {"\xD0\xD0\xB1", u"\uFFFD\u0431"},
        {"\xC1\xB1", u"\uFFFD\uFFFD"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    constexpr int kLongestRun = 40;
    for (int ascii = 0; ascii <= kLongestRun; ++ascii)
        for (int pairs = 0; pairs <= 3; ++pairs)
            for (const Tail& tail : tails) {
                std::string bytes(static_cast<size_t>(ascii), 'a');
                std::u16string text(static_cast<size_t>(ascii), u'a');
                for (int i = 0; i < pairs; ++i) {
                    bytes += "\xD0\x96";
                    text += u'\u0416';
                }
                bytes += tail.bytes;
                text += tail.text;
                if (bytes.empty())
                    continue;  // no input is a parameter error
                SCOPED_TRACE(testing::Message() << ascii << " " << pairs << " " << (&tail - tails));
                EXPECT_TRUE(ToWide(CP_UTF8, bytes) == text);
                // A reader's buffer has a unit for every byte: room enough for the direct writes.
                std::u16string roomy(bytes.size(), u'\0');
                const int written = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                        roomy.data(), static_cast<int>(roomy.size()));
                roomy.resize(static_cast<size_t>(std::max(written, 0)));
                EXPECT_TRUE(roomy == text);
            }
}

// The obvious decoder: one code point at a time, one replacement for each maximal ill-formed
// subpart. *invalid tells whether there was one.
std::u16string DecodeOneByOne(std::string_view bytes, bool* invalid)
{
    std::u16string text;
    *invalid = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int trail = lead < 0x80                    ? 0
                          : lead >= 0xC2 && lead <= 0xDF ? 1
                          : lead >= 0xE0 && lead <= 0xEF ? 2
                          : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                         : -1;
        char32_t value = trail > 0 ? lead & (0x3F >> trail) : lead;
        size_t taken = 1;
        for (int k = 1; k <= trail && i + taken < bytes.size(); ++k, ++taken) {
            const auto byte = static_cast<unsigned char>(bytes[i + taken]);
            const unsigned char low = k > 1 ? 0x80 : lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = k > 1 ? 0xBF : lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
            if (byte < low || byte > high)
                break;
            value = (value << 6) | (byte & 0x3F);
        }
        i += taken;
        if (trail < 0 || taken != static_cast<size_t>(trail) + 1) {
            *invalid = true;
            text += u'\uFFFD';
        } else if (value >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(value);
        }
    }
    return text;
}

TEST(CodePage, Utf8AsTheObviousDecoderOnRandomText)
{
    // Runs of ASCII and of Cyrillic letters, with now and then another character, a stray or cut
    // sequence, so that blocks of every make-up start and end at every offset.
    const std::string_view pieces[] = {
        "\xD0\x92",     "\xD0\xB0",     "\xD1\x8F",         "\xC3\xA9",     "\xDF\xBF", "\xC2\x80",
        "\xE2\x80\x94", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xC0\xAF", "\xC1",
        "\xD0",         "\xE2\x82",     "\xF0\x9F",         "\x80",         "\xBF",     "\xF5",
        "\xFF",         "\xE0\x80\x80", "\xF4\x90\x80\x80"};
    constexpr size_t kCommonPieces = 3;  // the Cyrillic letters come most often
    std::mt19937 random(20261229);
    for (int round = 0; round < 4000; ++round) {
        std::string bytes;
        const size_t target = 1 + random() % 160;
        while (bytes.size() < target) {
            const unsigned kind = random() % 16;
            if (kind < 5)
                bytes.append(1 + random() % 20, static_cast<char>('a' + random() % 26));
            else if (kind < 14)
                bytes += pieces[random() % kCommonPieces];
            else
                bytes += pieces[random() % std::size(pieces)];
        }
        bool invalid = false;
        const std::u16string expected = DecodeOneByOne(bytes, &invalid);
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_TRUE(ToWide(CP_UTF8, bytes) == expected);
        std::u16string roomy(bytes.size() + 1, u'\0');
        const int written = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), roomy.data(),
                                                static_cast<int>(roomy.size()));
        roomy.resize(static_cast<size_t>(std::max(written, 0)));
        EXPECT_TRUE(roomy == expected);
        const int strict = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                               static_cast<int>(bytes.size()), nullptr, 0);
        EXPECT_EQ(strict == 0, invalid);
    }
}

TEST(CodePage, ThreadsConvertAtOnce)
{
    // ICU converters serve one thread at a time: each thread must get its own.
    const std::u16string text = u"\u3042\u30A2 \uFF71 mixed \u00E9";
    constexpr int kThreads = 8;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    std::atomic<int> wrong{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                BOOL usedDefault = FALSE;
                if (ToWide(932, ToNarrow(932, text, &usedDefault)) != u"\u3042\u30A2 \uFF71 mixed ?" || !usedDefault)
                    ++wrong;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

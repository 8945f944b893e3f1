#include "common/CharConv.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/CodePage.h"
#include "wordmill/Error.h"

namespace {

constexpr int kCodePageWestern = 1252;
constexpr int kCodePageJapanese = 932;
// No code page has this number.
constexpr int kNoSuchCodePage = 77777;

struct RoundTrip {
    int codePage;
    std::string narrow;
    std::u16string wide;
};

const RoundTrip kRoundTrips[] = {
    {kCodePageWestern, "caf\xE9 \x80 5", u"caf\u00E9 \u20AC 5"},
    {kCodePageJapanese, "\x93\xFA\x96\x7B abc \x82\xA0", u"\u65E5\u672C abc \u3042"},
    {CP_UTF8, "\xE2\x82\xAC \xF0\x9F\x98\x80 x", u"\u20AC \U0001F600 x"},
    {CP_UTF8, "plain", u"plain"},
};

TEST(CharConv, ConvertsBothWaysInEveryForm)
{
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.codePage);
        const int narrowLength = static_cast<int>(c.narrow.size());
        const int wideLength = static_cast<int>(c.wide.size());

        CStringW wide(u"stale");
        EXPECT_EQ(MultiByteToCString(c.codePage, c.narrow.data(), narrowLength, &wide), S_OK);
        EXPECT_EQ(wide.str(), c.wide);
        std::u16string wideString(u"stale");
        EXPECT_EQ(MultiByteToWString(c.codePage, c.narrow.data(), narrowLength, &wideString), S_OK);
        EXPECT_EQ(wideString, c.wide);
        EXPECT_EQ(MultiByteToCString(c.codePage, CStringA(c.narrow)).str(), c.wide);
        EXPECT_EQ(MultiByteToCStringNoThrow(c.codePage, CStringA(c.narrow)).str(), c.wide);

        CStringA narrow("stale");
        EXPECT_EQ(WideToMultiByte(c.codePage, c.wide.data(), wideLength, &narrow), S_OK);
        EXPECT_EQ(narrow.str(), c.narrow);
        std::string narrowString("stale");
        BOOL usedDefault = TRUE;
        EXPECT_EQ(WStringToMultiByte(c.codePage, c.wide.data(), wideLength, &narrowString, nullptr, &usedDefault),
                  S_OK);
        EXPECT_EQ(narrowString, c.narrow);
        EXPECT_FALSE(usedDefault);
        EXPECT_EQ(WideToMultiByteNoThrow(c.codePage, CStringW(c.wide)).str(), c.narrow);
    }
}

TEST(CharConv, LengthDecidesHowMuchIsConverted)
{
    const char text[] = "abc\0def";
    CStringW wide(u"stale");
    EXPECT_EQ(MultiByteToCString(CP_UTF8, text, 2, &wide), S_OK);
    EXPECT_EQ(wide, u"ab");
    EXPECT_EQ(MultiByteToCString(CP_UTF8, text, sizeof text - 1, &wide), S_OK);
    EXPECT_EQ(wide.str(), std::u16string(u"abc\0def", 7));

    for (const int length : {0, -1, -5}) {
        SCOPED_TRACE(length);
        CStringW toWide(u"stale");
        EXPECT_EQ(MultiByteToCString(kNoSuchCodePage, text, length, &toWide), S_OK);
        EXPECT_TRUE(toWide.IsEmpty());
        std::u16string toWideString(u"stale");
        EXPECT_EQ(MultiByteToWString(kNoSuchCodePage, nullptr, length, &toWideString), S_OK);
        EXPECT_TRUE(toWideString.empty());
        CStringA toNarrow("stale");
        EXPECT_EQ(WideToMultiByte(kNoSuchCodePage, u"abc", length, &toNarrow), S_OK);
        EXPECT_TRUE(toNarrow.IsEmpty());
        std::string toNarrowString("stale");
        BOOL usedDefault = TRUE;
        EXPECT_EQ(WStringToMultiByte(kNoSuchCodePage, nullptr, length, &toNarrowString, nullptr, &usedDefault), S_OK);
        EXPECT_TRUE(toNarrowString.empty());
        EXPECT_FALSE(usedDefault);
    }
}

// A text that cannot even be sized leaves every output as it was.
TEST(CharConv, FailureIsReportedAndOutputsKeepTheirText)
{
    {
        const LogCapture log;
        ASSERT_TRUE(log.HasLog());
        CStringW wide(u"stale");
        EXPECT_EQ(MultiByteToCString(kNoSuchCodePage, "abc", 3, &wide), E_FAIL);
        EXPECT_EQ(wide, u"stale");
        EXPECT_TRUE(log.LoggedOneError(E_FAIL, u"Calculating multi-byte length failed"));
    }
    {
        const LogCapture log;
        CStringA narrow("stale");
        EXPECT_EQ(WideToMultiByte(kNoSuchCodePage, u"abc", 3, &narrow), kMissingInput);
        EXPECT_EQ(narrow, "stale");
        EXPECT_TRUE(log.LoggedOneError(kMissingInput, u"Finding string size failed"));
    }

    std::u16string wideString(u"stale");
    EXPECT_EQ(MultiByteToWString(kNoSuchCodePage, "abc", 3, &wideString), E_FAIL);
    EXPECT_EQ(wideString, u"stale");
    EXPECT_THROW(MultiByteToCString(kNoSuchCodePage, CStringA("abc")), CCP_Exception);

    std::string narrowString("stale");
    EXPECT_EQ(WStringToMultiByte(kNoSuchCodePage, u"abc", 3, &narrowString, nullptr, nullptr), kMissingInput);
    EXPECT_EQ(narrowString, "stale");

    EXPECT_TRUE(MultiByteToCStringNoThrow(kNoSuchCodePage, CStringA("abc")).IsEmpty());
    EXPECT_TRUE(WideToMultiByteNoThrow(kNoSuchCodePage, CStringW(u"abc")).IsEmpty());
}

TEST(CharConv, MissingCharactersBecomeTheDefault)
{
    const std::u16string wide = u"a\u65E5b";
    std::string narrow;
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WStringToMultiByte(kCodePageWestern, wide.data(), 3, &narrow, "#", &usedDefault), S_OK);
    EXPECT_EQ(narrow, "a#b");
    EXPECT_TRUE(usedDefault);

    CStringA withPageDefault;
    EXPECT_EQ(WideToMultiByte(kCodePageWestern, wide.data(), 3, &withPageDefault), S_OK);
    EXPECT_EQ(withPageDefault, "a?b");
}

TEST(CharConv, ExpressionsMarkWhatTheAnsiPageLacks)
{
    ASSERT_EQ(GetACP(), static_cast<UINT>(kCodePageWestern));
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideToNarrowExpression(u"na\u00EFve \u65E5\u672C", &usedDefault), "na\xEFve \x05\x05");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(WideToNarrowExpression(u"plain", &usedDefault), "plain");
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(WideToNarrowExpression(u"\u65E5", nullptr), "\x05");
}

TEST(CharConv, AnsiAndUtf8Shortcuts)
{
    ASSERT_EQ(GetACP(), static_cast<UINT>(kCodePageWestern));
    EXPECT_EQ(AnsiToCString(CStringA("caf\xE9")), u"caf\u00E9");
    EXPECT_EQ(AnsiToCString(CStringA("\x80")), u"\u20AC");
    EXPECT_EQ(WideToMultiByte(CStringW(u"caf\u00E9")), "caf\xE9");
    EXPECT_EQ(Utf8ToWString("\xC3\xA9t\xC3\xA9"), u"\u00E9t\u00E9");
    // Malformed sequences are replaced, not dropped, and the text around them survives.
    const std::u16string repaired = Utf8ToWString(
        "a\xFF"
        "b\xC3");
    EXPECT_EQ(repaired.front(), u'a');
    EXPECT_NE(repaired.find(u'b'), std::u16string::npos);
    EXPECT_NE(repaired.find(u'\uFFFD'), std::u16string::npos);
    EXPECT_TRUE(Utf8ToWString("").empty());
}

TEST(CharConv, CopyUpToNul)
{
    EXPECT_EQ(CopyUpToNul(std::u16string(u"ab\0cd", 5)), u"ab");
    EXPECT_EQ(CopyUpToNul(u"abc"), u"abc");
    EXPECT_EQ(CopyUpToNul(std::u16string(u"\0x", 2)), u"");
    EXPECT_EQ(CopyUpToNul(u""), u"");
}

}  // namespace

#include "common/StringUtil.h"

#include <gtest/gtest.h>

#include "wordmill/Error.h"

namespace {

std::vector<std::u16string> Texts(const std::vector<CStringW>& pieces)
{
    std::vector<std::u16string> texts;
    texts.reserve(pieces.size());
    for (const auto& piece : pieces)
        texts.push_back(piece.str());
    return texts;
}

struct SplitCase {
    std::u16string text;
    std::u16string separator;
    bool honourQuotes;
    bool keepQuotes;
    std::vector<std::u16string> pieces;
};

const SplitCase kSplitCases[] = {
    // text                        separator honour keep   pieces
    {u"a,b,,c,", u",", false, false, {u"a", u"b", u"c"}},
    {u",,a,,", u",", false, false, {u"a"}},
    {u"", u",", true, true, {}},
    {u",,,", u",", false, false, {}},
    {u"a<>b<c>d<>", u"<>", false, false, {u"a", u"b<c>d"}},
    {u"a, , b", u", ", false, false, {u"a", u"b"}},
    {u"aaab", u"aa", false, false, {u"ab"}},
    {u"a,\"b,c\",d", u",", true, false, {u"a", u"b,c", u"d"}},
    {u"a,\"b,c\",d", u",", true, true, {u"a", u"\"b,c\"", u"d"}},
    {u"a,\"b,c\",d", u",", false, false, {u"a", u"\"b", u"c\"", u"d"}},
    {u"a,\"b,c,d", u",", true, false, {u"a", u"b,c,d"}},
    {u"x\"\",y", u",", true, true, {u"x\"\"", u"y"}},
    {u"\"a;;b\";;c", u";;", true, false, {u"a;;b", u"c"}},
    {u"a\u0006b,c\u0005d", u",", false, false, {u"a", u"b", u"c,d"}},
    {u"\u0006\u0006", u",", false, false, {}},
};

TEST(SplitString, CutsAtWholeSeparatorsHonouringQuotes)
{
    for (const auto& c : kSplitCases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::vector<CStringW> out;
        SplitString(CStringW(c.text), CStringW(c.separator), &out, c.honourQuotes, c.keepQuotes);
        EXPECT_EQ(Texts(out), c.pieces);

        if (!c.honourQuotes) {
            std::vector<std::u16string> tokens;
            EXPECT_EQ(SplitTokens(c.text, c.separator, &tokens), static_cast<int>(c.pieces.size()));
            EXPECT_EQ(tokens, c.pieces);
        }
    }
}

TEST(SplitString, AppendsToWhatOutHolds)
{
    std::vector<CStringW> out = {CStringW(u"kept")};
    SplitString(CStringW(u"a|b"), CStringW(u"|"), &out, false, false);
    EXPECT_EQ(Texts(out), (std::vector<std::u16string>{u"kept", u"a", u"b"}));

    std::vector<std::u16string> tokens = {u"kept"};
    EXPECT_EQ(SplitTokens(u"a|b", u"|", &tokens), 3);
}

TEST(SplitString, EmptySeparatorIsRefused)
{
    std::vector<CStringW> out = {CStringW(u"kept")};
    try {
        SplitString(CStringW(u"a,b"), CStringW(), &out, true, false);
        FAIL() << "no exception";
    } catch (const CCP_Exception& e) {
        EXPECT_EQ(e.GetHResult(), kInvalidArgument);
        EXPECT_EQ(e.GetContext(), u"Checking that valid separator specified");
        EXPECT_FALSE(e.IsComplete());
        EXPECT_GE(e.GetLine(), 0);
    }
    EXPECT_EQ(out.size(), 1u);
}

TEST(EscapeChars, EscapesInTheOrderOfTheSet)
{
    const struct {
        std::u16string text, chars, escaped;
    } cases[] = {
        {u"a.b*c.", u".*", u"a\\.b\\*c\\."},
        {u"a\\b.c", u"\\.", u"a\\\\b\\.c"},
        // The backslash listed late escapes the backslashes added before it.
        {u"a\\b.c", u".\\", u"a\\\\b\\\\.c"},
        {u"abc", u"", u"abc"},
        {u"", u".", u""},
    };
    for (const auto& c : cases) {
        CStringW text(c.text);
        EXPECT_TRUE(EscapeChars(text, CStringW(c.chars)));
        EXPECT_EQ(text.str(), c.escaped);
    }
}

TEST(BytesToHex, TwoLowerDigitsPerByte)
{
    const BYTE bytes[] = {0x00, 0x0F, 0xA0, 0xFF, 0x5C};
    EXPECT_EQ(BytesToHex(bytes, sizeof bytes), u"000fa0ff5c");
    EXPECT_EQ(BytesToHex(bytes, 1), u"00");
    EXPECT_EQ(BytesToHex(bytes, 0), u"");
    EXPECT_EQ(BytesToHex(bytes, -3), u"");
}

TEST(XmlUnescape, DecodesThePredefinedEntitiesOnce)
{
    const struct {
        std::u16string text, decoded;
    } cases[] = {
        {u"a&lt;b&gt;c&apos;d&quot;e&amp;f", u"a<b>c'd\"e&f"},
        {u"&amp;lt;", u"&lt;"},
        {u"&amp;amp;", u"&amp;"},
        {u"&LT; &lt &#60; plain", u"&LT; &lt &#60; plain"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        XmlUnescape(text);
        EXPECT_EQ(text, c.decoded);
    }
}

TEST(XmlEscape, EncodesEachPredefinedCharacterOnce)
{
    for (const std::u16string decoded : {u"a<b>c'd\"e&f", u"&lt;", u"&amp;", u""}) {
        std::u16string text = decoded;
        XmlEscape(text);
        EXPECT_EQ(text.find_first_of(u"<>'\""), std::u16string::npos) << text.size();
        XmlUnescape(text);
        EXPECT_EQ(text, decoded);
    }
    std::u16string text = u"a<b>c'd\"e&f";
    XmlEscape(text);
    EXPECT_EQ(text, u"a&lt;b&gt;c&apos;d&quot;e&amp;f");
}

TEST(FormatString, PrintfConversionsOverWideText)
{
    const CStringW name(u"caf\u00E9");
    const WCHAR* const noText = nullptr;
    const struct {
        CStringW got;
        std::u16string expected;
    } cases[] = {
        {FormatString(u"%d items", 42), u"42 items"},
        {FormatString(u"[%5d|%-5d|%05d]", 42, 42, -42), u"[   42|42   |-0042]"},
        {FormatString(u"%i %.3d", -7, 5), u"-7 005"},
        {FormatString(u"%u %u", 4000000000u, -1), u"4000000000 4294967295"},
        {FormatString(u"%x %X %08X %x", 255, 255, 0xBEEF, -1), u"ff FF 0000BEEF ffffffff"},
        {FormatString(u"%ld %lld %llx", 1234567890123L, -9LL, 0x1234567890ULL), u"1234567890123 -9 1234567890"},
        {FormatString(u"<%c%c>", u'\u00E9', 65), u"<\u00E9A>"},
        {FormatString(u"%s, %s!", u"hello", name), u"hello, caf\u00E9!"},
        {FormatString(u"[%6s|%-6s|%.2s]", u"ab", u"ab", u"abc"), u"[    ab|ab    |ab]"},
        {FormatString(u"%s", noText), u"(null)"},
        {FormatString(u"100%% sure"), u"100% sure"},
        {FormatString(u"%s and %d", u"one"), u"one and "},
        {FormatString(u"%d|%s", u"text", 5), u"|"},
        {FormatString(u"%q %"), u"%q %"},
        {FormatString(u"no fields", 1, 2), u"no fields"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got.str(), c.expected);

    EXPECT_EQ(FormatString(u"%999999999999d", 1).GetLength(), kMaxFormatFieldWidth);
    EXPECT_TRUE(FormatString(nullptr, 1).IsEmpty());
}

}  // namespace

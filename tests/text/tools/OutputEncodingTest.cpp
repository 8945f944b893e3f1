/*
 * Checks the encoders that MakeOutputEncoder hands out against a table of ids, each with its mark,
 * code page, name and the encoded bytes of a short text. The later tests cover empty input, the
 * counting of units, substitution and unknown ids. Encode leaves the mark out, so a caller that
 * wants one has to fetch it from GetBOM and write it first.
 */
#include <climits>

#include <gtest/gtest.h>

#include "ToolsTestSupport.h"
#include "Wordmill/textutil/OutputEncoding.h"

using namespace OUTPUTENCODING;
using toolstest::Bytes;

namespace {

struct EncoderCase {
    int id;
    Bytes bom;
    int codePage;
    std::u16string name;
    std::u16string text;
    Bytes bytes;
};

// "A", e acute, the euro sign (80 in the ANSI code page), and U+1F600 as a surrogate pair.
const EncoderCase kEncoders[] = {
    {kAnsi, {}, 0, u"", u"A\u00e9\u20ac", {0x41, 0xE9, 0x80}},
    {kUtf16LE,
     {0xFF, 0xFE},
     kUtf16CodePage,
     u"UTF-16",
     u"A\u00e9\U0001F600",
     {0x41, 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE}},
    {kUtf16BE,
     {0xFE, 0xFF},
     kUtf16CodePage,
     u"UTF-16",
     u"A\u00e9\U0001F600",
     {0, 0x41, 0, 0xE9, 0xD8, 0x3D, 0xDE, 0x00}},
    {kUtf8, {0xEF, 0xBB, 0xBF}, 65001, u"UTF-8", u"A\u00e9\U0001F600", {0x41, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}},
    {kUtf8NoBom, {}, 65001, u"UTF-8", u"A\u00e9\U0001F600", {0x41, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}},
};

TEST(OutputEncoding, EachIdHasItsMarkCodePageNameAndBytes)
{
    for (const auto& c : kEncoders) {
        SCOPED_TRACE(c.id);
        const auto encoder = MakeOutputEncoder(c.id);
        ASSERT_TRUE(encoder);
        EXPECT_EQ(encoder->GetBOM(), c.bom);
        EXPECT_EQ(encoder->GetCodePage(), c.codePage);
        EXPECT_EQ(encoder->GetName(), CStringW(c.name));
        Bytes out;
        EXPECT_EQ(encoder->Encode(c.text.data(), static_cast<int>(c.text.size()), out), S_OK);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(OutputEncoding, NothingToEncodeEmptiesTheOutput)
{
    for (const auto& c : kEncoders) {
        SCOPED_TRACE(c.id);
        // A negative count is treated as zero. The call succeeds and still clears out, so bytes of
        // an earlier call cannot be taken for new ones.
        for (const int count : {0, -3}) {
            Bytes out = {1, 2, 3};
            EXPECT_EQ(MakeOutputEncoder(c.id)->Encode(u"x", count, out), S_OK);
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(OutputEncoding, TheCountIsInUnitsNotCharacters)
{
    const std::u16string text = u"\U0001F600!";
    Bytes out;
    // The text is three units: D83D, DE00 and the exclamation mark. Two units make one whole pair
    // and four UTF-8 bytes; one unit cuts the pair, and UTF-16 output passes the lone D83D on as
    // 3D D8.
    MakeOutputEncoder(kUtf8)->Encode(text.data(), 2, out);
    EXPECT_EQ(out, (Bytes{0xF0, 0x9F, 0x98, 0x80}));
    MakeOutputEncoder(kUtf16LE)->Encode(text.data(), 1, out);
    EXPECT_EQ(out, (Bytes{0x3D, 0xD8}));
}

TEST(OutputEncoding, ACharacterTheAnsiPageLacksBecomesItsSubstitute)
{
    Bytes out;
    EXPECT_EQ(MakeOutputEncoder(kAnsi)->Encode(u"a\u4e2db", 3, out), S_OK);
    EXPECT_EQ(out, toolstest::ToBytes("a?b"));
}

TEST(OutputEncoding, OtherIdsGiveNoEncoder)
{
    for (const int id : {5, -1, 255, INT_MAX, INT_MIN})
        EXPECT_FALSE(MakeOutputEncoder(id)) << id;
}

}  // namespace

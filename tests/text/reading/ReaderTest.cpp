// The byte readers: whatever the size of each read, the characters delivered are those of the whole
// text converted at once, so no character is split or lost where one read ends and the next begins.

#include <gtest/gtest.h>

#include "Wordmill/interpret/text/DataInterpreterReaderDBCS.h"
#include "Wordmill/interpret/text/DataInterpreterReaderRaw.h"
#include "Wordmill/interpret/text/DataInterpreterReaderString.h"
#include "Wordmill/interpret/text/DataInterpreterReaderUTF16.h"
#include "Wordmill/interpret/text/DataInterpreterReaderUTF8.h"
#include "platform/CodePage.h"
#include "text/reading/ReadingFixtures.h"

namespace {

using namespace reading_test;

// Small reads put a read border at every position of a short text. The smallest read has room for
// four UTF-16 units, whatever a cut character turns into.
constexpr int kSmallestRead = 8;
constexpr int kLargestRead = 48;
constexpr int kRandomPieces = 60;

// Everything the reader delivers, read byteCount bytes at a time.
Bytes ReadAll(INTERNAL_IFC::IDataInterpreterReader& reader, int byteCount)
{
    Bytes out;
    std::vector<unsigned char> buffer(static_cast<size_t>(byteCount));
    for (int guard = 0; guard < 100000; ++guard) {
        int bytes = -1;
        const HRESULT hr = reader.Read(buffer.data(), byteCount, &bytes);
        EXPECT_TRUE(hr == S_OK || hr == INTERNAL_IFC::SEARCH_S_END_OF_INPUT) << std::hex << hr;
        EXPECT_GE(bytes, 0);
        EXPECT_LE(bytes, byteCount);
        out.insert(out.end(), buffer.begin(), buffer.begin() + std::max(bytes, 0));
        if (hr != S_OK)
            return out;
    }
    ADD_FAILURE() << "the reader never reached the end";
    return out;
}

std::u16string AsUnits(const Bytes& bytes)
{
    std::u16string out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        out += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    return out;
}

std::u16string ConvertWhole(UINT codePage, const Bytes& bytes)
{
    std::u16string out(bytes.size() + 1, u'\0');
    const int n = MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<int>(bytes.size()), out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

TEST(Readers, Utf8ReadsAgreeWithOneWholeConversion)
{
    // Valid characters of every length, line ends, controls and bytes that form no character.
    const std::vector<std::u32string> palette = {U"a",    U"b",      U" ",      U"\r\n",       U"\r",
                                                 U"\x01", U"\u00E9", U"\u20AC", U"\U0001F600", U"\uFB01"};
    const std::vector<std::string> broken = {"\xC3", "\xE2\x82", "\x80", "\xF0\x9F\x98", "\xFF", "\xED\xA0\x80"};
    std::mt19937 random(7);
    for (int round = 0; round < 8; ++round) {
        Bytes text = EncodeUtf8(RandomText(random, palette, kRandomPieces));
        if (round % 2)
            for (const auto& bad : broken)
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(random() % text.size()), bad.begin(), bad.end());
        const std::u16string expected = ConvertWhole(CP_UTF8, text);
        for (int read = kSmallestRead; read <= kLargestRead; ++read) {
            CDataInterpreterReaderUTF8 reader(MakeStream(text), 0, false);
            ASSERT_EQ(AsUnits(ReadAll(reader, read)), expected) << "round " << round << ", reads of " << read;
        }
    }
}

TEST(Readers, MultiBytePageReadsAgreeWithOneWholeConversion)
{
    constexpr UINT kShiftJis = 932;
    // ASCII, half-width katakana (one byte), two-byte characters whose second byte looks like ASCII or
    // like a lead byte, and a line end.
    const std::vector<std::string> palette = {"a",        "\xB1",     "\x82\xA0", "\x83\x41", "\x81\x81",
                                              "\x88\x9F", "\xE0\x40", "\r\n",     "\r"};
    std::mt19937 random(11);
    for (int round = 0; round < 8; ++round) {
        std::string text;
        for (int i = 0; i < kRandomPieces; ++i)
            text += palette[random() % palette.size()];
        const Bytes bytes = ToBytes(text);
        const std::u16string expected = ConvertWhole(kShiftJis, bytes);
        for (int read = kSmallestRead; read <= kLargestRead; ++read) {
            CDataInterpreterReaderDBCS reader(MakeStream(bytes), kShiftJis);
            ASSERT_EQ(AsUnits(ReadAll(reader, read)), expected) << "round " << round << ", reads of " << read;
        }
    }
}

TEST(Readers, Utf16ReadsSwapBigEndianAndKeepEvenCounts)
{
    std::mt19937 random(3);
    std::u16string text;
    for (int i = 0; i < 40; ++i)
        text += static_cast<char16_t>(random() & 0xFFFF);
    for (const bool bigEndian : {false, true}) {
        Bytes bytes = {0xFE, 0xFF};  // a mark, skipped
        const Bytes body = Utf16Bytes(text, bigEndian);
        bytes.insert(bytes.end(), body.begin(), body.end());
        for (int read = 2; read <= kLargestRead; ++read) {
            CDataInterpreterReaderUTF16 reader(MakeStream(bytes), 2, bigEndian);
            ASSERT_EQ(AsUnits(ReadAll(reader, read)), text) << bigEndian << " " << read;
        }
    }
    CDataInterpreterReaderUTF16 reader(MakeStream(Utf16Bytes(u"abcd", false)), 0, false);
    unsigned char buffer[8];
    int bytes = 0;
    EXPECT_EQ(reader.Read(buffer, 5, &bytes), S_OK);  // odd count: one byte less
    EXPECT_EQ(bytes, 4);
    EXPECT_EQ(reader.Read(buffer, 1, &bytes), S_OK);  // a single byte is read as asked
    EXPECT_EQ(bytes, 1);
}

TEST(Readers, RawReaderEndsAfterTheLastFullRead)
{
    CDataInterpreterReaderRaw reader(MakeStream(ToBytes("abcd")));
    char buffer[4];
    int bytes = 0;
    EXPECT_EQ(reader.Read(buffer, 4, &bytes), S_OK);
    EXPECT_EQ(bytes, 4);
    EXPECT_EQ(reader.Read(buffer, 4, &bytes), INTERNAL_IFC::SEARCH_S_END_OF_INPUT);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(reader.GetSize(), 4);
    EXPECT_EQ(reader.GetInfo()->GetType(), INTERNAL_IFC::kInterpreterFileReader);
}

TEST(Readers, FailedReadIsReturnedAndTheCountLeftAlone)
{
    const auto stream = MakeStream(ToBytes("abcdef"));
    CDataInterpreterReaderUTF8 reader(stream, 0, false);
    stream->failReads = true;
    unsigned char buffer[8];
    int bytes = 99;
    EXPECT_EQ(reader.Read(buffer, 8, &bytes), CMemoryStream::kInjectedFailure);
    EXPECT_EQ(bytes, 99);
}

TEST(Readers, StringReadersCountCharacters)
{
    CDataInterpreterReaderStringA narrow(CStringA("abcde"));
    char buffer[16];
    int bytes = 0;
    EXPECT_EQ(narrow.Read(buffer, 3, &bytes), S_OK);
    EXPECT_EQ(bytes, 3);
    EXPECT_EQ(narrow.Read(buffer, 3, &bytes), INTERNAL_IFC::SEARCH_S_END_OF_INPUT);
    EXPECT_EQ(bytes, 2);
    EXPECT_EQ(narrow.Read(buffer, 3, &bytes), INTERNAL_IFC::SEARCH_S_END_OF_INPUT);
    EXPECT_EQ(bytes, 0);

    CDataInterpreterReaderStringW wide(CStringW(u"abcde"));
    EXPECT_EQ(wide.Read(buffer, 7, &bytes), S_OK);  // three whole characters
    EXPECT_EQ(bytes, 6);
    EXPECT_EQ(wide.SeekChars(-10, INTERNAL_IFC::kSeekFromCurrent), S_OK);
    EXPECT_EQ(wide.GetPosition(), 0);
    wide.SeekChars(2, INTERNAL_IFC::kSeekFromStart);
    wide.SeekChars(1, INTERNAL_IFC::kSeekFromEnd);  // other origins leave the position
    EXPECT_EQ(wide.GetPosition(), 2);
    wide.Seek(100, INTERNAL_IFC::kSeekFromStart);
    EXPECT_EQ(wide.Read(buffer, 16, &bytes), INTERNAL_IFC::SEARCH_S_END_OF_INPUT);
    EXPECT_EQ(bytes, 0);

    narrow.SetString(CStringW(u"x\u00E9\u4E00"));  // the last character is not in the ANSI code page
    EXPECT_EQ(narrow.GetString().str().substr(0, 2), u"x\u00E9");
    EXPECT_EQ(narrow.GetPosition(), 5);
    EXPECT_EQ(narrow.GetInfo()->GetType(), INTERNAL_IFC::kInterpreterTextInMemory);
}

TEST(Readers, InfoRecordsHaveTheirUniqueIds)
{
    EXPECT_EQ(CDataInterpreterReaderStringW(CStringW()).GetInfo()->GetUniqueId(), u"87b3dd9f");
    EXPECT_EQ(CDataInterpreterReaderRaw(MakeStream({})).GetInfo()->GetUniqueId(), u"abd2d371");
}

}  // namespace

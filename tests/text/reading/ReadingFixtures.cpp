/*
 * Turns code points into UTF-8 or UTF-16, builds random texts and configurations for the reading
 * tests, and drains an interpreter into a list that can be compared. The encoders write no byte
 * order mark and do not check their input for surrogates or values past U+10FFFF. ReadAllLines
 * opens the interpreter itself, then asks for lines until a result other than S_OK.
 */
#include "text/reading/ReadingFixtures.h"

#include <gtest/gtest.h>

namespace reading_test {

Bytes EncodeUtf8(const std::u32string& text)
{
    Bytes out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<unsigned char>(c));
        } else if (c < 0x800) {
            // The lead byte holds the top bits and each later byte six more. In the three-byte
            // branch below, U+20AC becomes E2 82 AC.
            out.push_back(static_cast<unsigned char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<unsigned char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<unsigned char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<unsigned char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string EncodeUtf16(const std::u32string& text)
{
    std::u16string out;
    for (const char32_t c : text) {
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits give D83D, its lower ten DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

Bytes Utf16Bytes(const std::u16string& text, bool bigEndian)
{
    Bytes out;
    for (const char16_t unit : text) {
        const auto low = static_cast<unsigned char>(unit & 0xFF);
        const auto high = static_cast<unsigned char>(unit >> 8);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    }
    return out;
}

std::u32string RandomText(std::mt19937& random, const std::vector<std::u32string>& palette, size_t pieces)
{
    // The palette must not be empty, or size() - 1 wraps around. The count is of pieces, so a
    // piece such as CR LF adds two characters.
    std::uniform_int_distribution<size_t> pick(0, palette.size() - 1);
    std::u32string text;
    for (size_t i = 0; i < pieces; ++i)
        text += palette[pick(random)];
    return text;
}

std::shared_ptr<CDataInterpreterConfig> MakeConfig(int maxLineLength, int options, bool sevenBit)
{
    return std::make_shared<CDataInterpreterConfig>(options, sevenBit, maxLineLength, true, false, ItemCacheMaker());
}

void PrintTo(const Line& line, std::ostream* out)
{
    *out << line.number << ": " << ::testing::PrintToString(line.text);
}

ReadResult ReadAllLines(INTERNAL_IFC::IDataInterpreter& interpreter)
{
    ReadResult result;
    result.openResult = interpreter.Open(CStringW());
    if (FAILED(result.openResult))
        return result;
    // One line object serves all calls, so the text is copied out before the next call refills it.
    const auto line = std::make_shared<CSearchLine>(false);
    for (;;) {
        const HRESULT hr = interpreter.GetNextLine(line);
        EXPECT_TRUE(hr == S_OK || hr == INTERNAL_IFC::SEARCH_S_END_OF_INPUT) << std::hex << hr;
        CStringX& record = line->TextRecord();
        // A failure also ends the loop, after the expectation above has reported it. At the end of
        // input the record must be empty, but its line number still counts and is kept.
        if (hr != S_OK) {
            EXPECT_EQ(record.GetLength(), 0);
            result.endNumber = line->GetLineNumber();
            return result;
        }
        // Narrow lines byte for byte, so that no code page stands between the bytes and the comparison.
        std::u16string text;
        // The cast through unsigned char keeps E9 as U+00E9; a signed char would widen to U+FFE9.
        if (record.IsWideOnly())
            text = record.GetWideText().str();
        else
            for (const char byte : record.GetNarrowText().str())
                text += static_cast<char16_t>(static_cast<unsigned char>(byte));
        result.lines.push_back({line->GetLineNumber(), text});
    }
}

}  // namespace reading_test

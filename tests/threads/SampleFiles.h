#pragma once
// The texts the threads search: the same generated lines written in several encodings, so that every
// reader takes part, with the numbers of the lines the expression must find known by construction.

#include <string>
#include <vector>

#include "support/TestFolder.h"

namespace threads_test {

// Long enough that the searches of all threads overlap in time.
inline constexpr int kLinesPerFile = 3000;
// Line n holds "fox" when n is a multiple of the first, "bär" when of the second, "owl" when of the third.
inline constexpr int kFoxEvery = 97;
inline constexpr int kBearEvery = 89;
inline constexpr int kOwlEvery = 53;

struct SampleFile {
    std::string name;
    CStringW path;
    std::int64_t size = 0;
    // The translation list's pairs are UTF-16 units: they apply to text read as UTF-16, not to the lines
    // of the 8-bit reader, where "bär" keeps its umlaut.
    bool translated = true;
};

inline bool HasFox(int line)
{
    return line % kFoxEvery == 0;
}
inline bool HasBear(int line)
{
    return line % kBearEvery == 0;
}
inline bool HasOwl(int line)
{
    return line % kOwlEvery == 0;
}

inline std::u16string SampleLine(int number)
{
    // None of these holds "fox", "bar" or "owl"; the umlauts and the sharp s need the reader's decoding.
    static const char16_t* const kFiller[] = {u"lorem", u"ipsum", u"dolor", u"größe",  u"amet",
                                              u"schön", u"elit",  u"sed",   u"tempor", u"müde"};
    // Six words, a different mix on each line.
    constexpr int kWordsPerLine = 6;
    constexpr int kLineStride = 7;
    constexpr int kWordStride = 3;
    std::u16string line;
    for (int word = 0; word < kWordsPerLine; ++word) {
        line += kFiller[(number * kLineStride + word * kWordStride) % std::size(kFiller)];
        line += u' ';
    }
    if (HasFox(number))
        line += u"the fox ";
    if (HasBear(number))
        line += u"a bär ";
    if (HasOwl(number))
        line += u"an owl ";
    return line + u"end";
}

// The numbers of the lines that the predicate keeps, given whether the file's text is translated.
template <typename Keeps>
std::vector<int> LineNumbersWhere(Keeps keeps, bool translated)
{
    std::vector<int> numbers;
    for (int n = 1; n <= kLinesPerFile; ++n)
        if (keeps(n, translated))
            numbers.push_back(n);
    return numbers;
}

enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Windows1252 };

// The generated lines only hold characters below U+0800.
inline void Append(std::string& bytes, char16_t c, Encoding encoding)
{
    const auto byte = [&](unsigned value) { bytes += static_cast<char>(value & 0xFF); };
    switch (encoding) {
        case Encoding::Utf8:
        case Encoding::Utf8Bom:
            if (c < 0x80) {
                byte(c);
            } else {
                byte(0xC0 | (c >> 6));
                byte(0x80 | (c & 0x3F));
            }
            break;
        case Encoding::Utf16Le:
            byte(c);
            byte(c >> 8);
            break;
        case Encoding::Utf16Be:
            byte(c >> 8);
            byte(c);
            break;
        case Encoding::Windows1252:  // the generated characters are all in its Latin-1 range
            byte(c);
            break;
    }
}

inline std::string Encode(const std::u16string& text, Encoding encoding)
{
    std::string bytes;
    if (encoding == Encoding::Utf8Bom)
        bytes = "\xEF\xBB\xBF";
    else if (encoding == Encoding::Utf16Le)
        bytes = "\xFF\xFE";
    else if (encoding == Encoding::Utf16Be)
        bytes = "\xFE\xFF";
    for (const char16_t c : text)
        Append(bytes, c, encoding);
    return bytes;
}

// One file for each encoding, with CR LF line ends.
inline std::vector<SampleFile> WriteSampleFiles(const TestFolder& folder)
{
    const struct {
        const char* name;
        Encoding encoding;
    } kinds[] = {
        {"utf8.txt", Encoding::Utf8},       {"utf8bom.txt", Encoding::Utf8Bom},  {"utf16le.txt", Encoding::Utf16Le},
        {"utf16be.txt", Encoding::Utf16Be}, {"ansi.txt", Encoding::Windows1252},
    };
    std::u16string text;
    for (int n = 1; n <= kLinesPerFile; ++n)
        text += SampleLine(n) + u"\r\n";
    std::vector<SampleFile> files;
    for (const auto& kind : kinds) {
        const std::string bytes = Encode(text, kind.encoding);
        files.push_back({kind.name, folder.Write(kind.name, bytes), static_cast<std::int64_t>(bytes.size()),
                         kind.encoding != Encoding::Windows1252});
    }
    return files;
}

}  // namespace threads_test

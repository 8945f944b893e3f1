#pragma once
// The documents that the fault runs read: one text in each encoding that the plain-text readers know,
// long enough that every reader takes its file in several pieces, in a scratch folder of the test's own.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/HostTestSupport.h"
#include "platform/CString.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"

namespace faults {

inline constexpr char16_t kWesternLine[] = u"Grüße aus Köln — café, naïve résumé €5 and a word";
inline constexpr char16_t kJapaneseLine[] = u"日本語のテキストです。半角ｶﾀｶﾅと漢字";
// Enough lines for some 80,000 characters: more than two pieces of the readers' 32,768.
inline constexpr int kDocumentLines = 1600;
inline constexpr UINT kWesternPage = 1252;
inline constexpr UINT kJapanesePage = 932;

inline std::u16string Document(std::u16string_view line)
{
    std::u16string text;
    for (int i = 1; i <= kDocumentLines; ++i)
        text += hosttest::U16(std::to_string(i)) + u" " + std::u16string(line) + u"\r\n";
    return text;
}

inline std::string Encode(const std::u16string& text, UINT codePage)
{
    std::string bytes;
    if (codePage == CP_UTF16LE || codePage == CP_UTF16BE) {
        for (char16_t unit : text) {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += codePage == CP_UTF16LE ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    }
    const int length = static_cast<int>(text.size());
    bytes.resize(
        static_cast<size_t>(WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr)));
    WideCharToMultiByte(codePage, 0, text.data(), length, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr);
    return bytes;
}

struct Encoding {
    const char* name;
    UINT codePage;
    const char* mark;  // the byte-order mark the file starts with
    UINT ansiPage;     // the ANSI code page the file is read under
    const char16_t* line;
};

inline constexpr Encoding kEncodings[] = {
    {"utf8", CP_UTF8, "", kWesternPage, kWesternLine},
    {"utf8bom", CP_UTF8, "\xEF\xBB\xBF", kWesternPage, kWesternLine},
    {"utf16le", CP_UTF16LE, "\xFF\xFE", kWesternPage, kWesternLine},
    {"utf16be", CP_UTF16BE, "\xFE\xFF", kWesternPage, kWesternLine},
    {"cp1252", kWesternPage, "", kWesternPage, kWesternLine},
    {"cp932", kJapanesePage, "", kJapanesePage, kJapaneseLine},
};

// The ANSI code page follows the registry's System\Locale; the hive lives in a scratch folder.
class AnsiCodePage {
public:
    explicit AnsiCodePage(UINT codePage)
    {
        folder_.Write("machine.ini", "[System\\Locale]\nCodePage=dword:" + std::to_string(codePage) + "\n");
        SetRegistryHiveFiles(folder_.Posix("machine.ini"), "");
    }
    ~AnsiCodePage() { ResetRegistryHiveFiles(); }
    AnsiCodePage(const AnsiCodePage&) = delete;
    AnsiCodePage& operator=(const AnsiCodePage&) = delete;

private:
    hosttest::ScratchFolder folder_;
};

// The document in the encoding, written as name.txt; returns its Windows path.
inline CStringW WriteDocument(const hosttest::ScratchFolder& folder, const Encoding& encoding)
{
    const std::string name = std::string(encoding.name) + ".txt";
    folder.Write(name, encoding.mark + Encode(Document(encoding.line), encoding.codePage));
    return CStringW(folder.Windows(name));
}

}  // namespace faults

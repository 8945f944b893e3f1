#pragma once
// The code pages behind CodePage.h: each page is described once, on first use, and kept for the life
// of the process; descriptions are immutable and shared by every thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/CharClass.h"
#include "platform/WinTypes.h"

namespace PLATFORM {

// One entry for each byte and for each UTF-16 unit, as the character tables have.
inline constexpr size_t kByteValues = kNarrowTableSize;
inline constexpr size_t kWideValues = kWideTableSize;
inline constexpr BYTE kWindowsDefaultChar = '?';

// The code page that 0 (ANSI), 1 (OEM) and 3 (the thread's ANSI page) stand for; others unchanged.
UINT ResolveCodePage(UINT codePage);

enum class PageKind { Utf8, SingleByte, Icu };

// A page of single bytes, converted by table in both directions.
struct SingleBytePage {
    static constexpr std::uint16_t kUnmapped = 0x100;
    std::array<WCHAR, kByteValues> toWide;
    std::array<bool, kByteValues> defined;
    std::array<std::uint16_t, kWideValues> fromWide;  // a byte, or kUnmapped
};

// A byte that ICU leaves without a character where Windows gives one.
struct ExtraByteMapping {
    BYTE byte;
    WCHAR ch;
};

// A page that ICU converts, with what must be mended to convert as Windows does.
struct IcuPage {
    std::string icuName;
    std::array<bool, kByteValues> leadByte;
    // ICU's own character for each byte 1A, 1C and 7F when it rotates them; identity otherwise.
    bool rotatesControls;
    std::array<WCHAR, kByteValues> rotatedToWindows;  // indexed by ICU's unit below 0x80
    std::array<WCHAR, kByteValues> windowsToRotated;
    const ExtraByteMapping* extraBytes;
    size_t extraByteCount;
    WCHAR unicodeDefault;  // for bytes that are not a character
};

struct CodePage {
    UINT codePage;
    PageKind kind;
    // Bytes 00 to 7F are ASCII and never part of a longer character: ASCII text converts by copy.
    bool asciiTransparent;
    const SingleBytePage* single;
    const IcuPage* icu;
};

// The description of a resolved code page, or null when the page is not supported.
const CodePage* FindCodePage(UINT codePage);

// A fresh description of a resolved code page through ICU, as FindCodePage first makes it; null when
// the page is not supported. Its tables are the caller's to free.
std::unique_ptr<CodePage> DescribeCodePage(UINT codePage);

// The pages described when the library was built (the ANSI page that holds when the registry names
// none), or null for any other: a process that keeps to them never starts ICU's converters.
const CodePage* BuiltCodePage(UINT codePage);

// ICU conversions of an IcuPage; same contract as the Windows calls, counted in size_t. A null output
// only counts. Return false with the last error set.
bool IcuToWide(const CodePage& page, bool strict, const char* text, size_t length, WCHAR* out, size_t outLength,
               size_t* written);
bool IcuFromWide(const CodePage& page, const WCHAR* text, size_t length, const char* defaultBytes, size_t defaultLength,
                 char* out, size_t outLength, size_t* written, bool* usedDefault);

}  // namespace PLATFORM

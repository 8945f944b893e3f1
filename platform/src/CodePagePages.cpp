// Describing code pages: which ICU converter stands for a Windows page, and what must be mended so
// that it converts as Windows does.

#include <unicode/ucnv.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "CodePageInternal.h"
#include "platform/CodePage.h"

namespace PLATFORM {
namespace {

inline constexpr UINT kFirstIsoPage = 28591;  // ISO-8859-1
inline constexpr UINT kLastIsoPage = 28605;   // ISO-8859-15
inline constexpr UINT kShiftJisPage = 932;
inline constexpr WCHAR kKatakanaMiddleDot = 0x30FB;
inline constexpr WCHAR kReplacement = 0xFFFD;
inline constexpr UINT kFirstWindowsPage = 1250;
inline constexpr UINT kLastWindowsPage = 1258;
inline constexpr BYTE kFirstC1Byte = 0x80;
inline constexpr BYTE kLastC1Byte = 0x9F;
inline constexpr BYTE kAsciiLimit = 0x80;
// The controls that ICU's IBM-derived tables rotate.
inline constexpr BYTE kRotatedControls[] = {0x1A, 0x1C, 0x7F};

// Windows gives these single bytes of its Japanese page characters of their own.
constexpr ExtraByteMapping kShiftJisExtraBytes[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
};

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Gives windows-932 for 932; pages 28591 to 28605 are numbered from one, so 28605 gives
// iso-8859-15.
std::string IcuNameOf(UINT codePage)
{
    if (codePage >= kFirstIsoPage && codePage <= kLastIsoPage)
        return "iso-8859-" + std::to_string(codePage - kFirstIsoPage + 1);
    return "windows-" + std::to_string(codePage);
}

// ICU's character for one byte, or false when the byte alone is none.
bool DecodeOne(UConverter* converter, BYTE byte, WCHAR* ch)
{
    UErrorCode error = U_ZERO_ERROR;
    ucnv_reset(converter);
    // The stop callback makes a byte that is no character fail; ICU's default would put a
    // substitute in its place and the byte would look defined.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    const char in = static_cast<char>(byte);
    UChar out[2];
    const int32_t length = ucnv_toUChars(converter, out, 2, &in, 1, &error);
    ucnv_reset(converter);
    if (U_FAILURE(error) || length != 1)
        return false;
    *ch = out[0];
    return true;
}

bool IsRotatedControl(WCHAR ch)
{
    for (const BYTE control : kRotatedControls)
        if (ch == control)
            return true;
    return false;
}

bool HasC1Holes(UINT codePage)
{
    return codePage >= kFirstWindowsPage && codePage <= kLastWindowsPage;
}

std::unique_ptr<SingleBytePage> DescribeSingleByte(UConverter* converter, UINT codePage)
{
    std::unique_ptr<SingleBytePage> page(new SingleBytePage);  // every entry is written below
    page->fromWide.fill(SingleBytePage::kUnmapped);
    // Counts in size_t, as a BYTE counter would wrap from 255 to 0 and never end the loop.
    for (size_t i = 0; i < kByteValues; ++i) {
        const auto byte = static_cast<BYTE>(i);
        WCHAR ch = 0;
        bool defined = DecodeOne(converter, byte, &ch);
        // Undoes the rotation while the table is built: if ICU decodes 1A as 1C, both are rotated
        // controls and 1A is stored for 1A.
        if (defined && IsRotatedControl(byte) && IsRotatedControl(ch))
            ch = byte;
        if (!defined && HasC1Holes(codePage) && byte >= kFirstC1Byte && byte <= kLastC1Byte) {
            ch = byte;  // Windows maps the holes of its 125x pages to the C1 controls
            defined = true;
        }
        page->defined[i] = defined;
        page->toWide[i] = defined ? ch : kReplacement;
        // Bytes run upward, so when two decode to the same character the lower one is kept for the
        // way back. An undefined byte reads as U+FFFD but is not entered here, so U+FFFD does not
        // turn into it.
        if (defined && page->fromWide[ch] == SingleBytePage::kUnmapped)
            page->fromWide[ch] = byte;
    }
    return page;
}

std::unique_ptr<IcuPage> DescribeIcu(UConverter* converter, UINT codePage, std::string name)
{
    auto page = std::make_unique<IcuPage>();
    page->icuName = std::move(name);
    page->leadByte.fill(false);
    UErrorCode error = U_ZERO_ERROR;
    UBool starters[kByteValues] = {};
    ucnv_getStarters(converter, starters, &error);
    // When ICU reports an error for a converter without lead bytes, the table stays all false.
    if (U_SUCCESS(error))
        for (size_t i = 0; i < kByteValues; ++i)
            page->leadByte[i] = starters[i] != 0;
    for (size_t i = 0; i < kByteValues; ++i)
        page->rotatedToWindows[i] = page->windowsToRotated[i] = static_cast<WCHAR>(i);
    page->rotatesControls = false;
    // Records both directions for each control that ICU moves: if 1A decodes to 1C,
    // rotatedToWindows[1C] is 1A and windowsToRotated[1A] is 1C. The identity fill above covers
    // the rest.
    for (const BYTE control : kRotatedControls) {
        WCHAR ch;
        if (DecodeOne(converter, control, &ch) && ch != control && IsRotatedControl(ch)) {
            page->rotatesControls = true;
            page->rotatedToWindows[ch] = control;
            page->windowsToRotated[control] = ch;
        }
    }
    const bool japanese = codePage == kShiftJisPage;
    page->extraBytes = japanese ? kShiftJisExtraBytes : nullptr;
    page->extraByteCount = japanese ? std::size(kShiftJisExtraBytes) : 0;
    page->unicodeDefault = japanese ? kKatakanaMiddleDot : kReplacement;
    return page;
}

// Reads the lead bytes and the rotation from page, so DescribeIcu has to run first. The type and
// size test turns away converters that keep a shift state or use sequences over two bytes.
bool IsAsciiTransparentIcu(UConverter* converter, const IcuPage& page)
{
    const UConverterType type = ucnv_getType(converter);
    if ((type != UCNV_DBCS && type != UCNV_MBCS) || ucnv_getMaxCharSize(converter) > 2)
        return false;
    for (BYTE byte = 0; byte < kAsciiLimit; ++byte) {
        WCHAR ch;
        if (page.leadByte[byte] || !DecodeOne(converter, byte, &ch) || page.rotatedToWindows[ch] != byte)
            return false;
    }
    return true;
}

bool IsAsciiTransparentSingle(const SingleBytePage& page)
{
    for (BYTE byte = 0; byte < kAsciiLimit; ++byte)
        if (!page.defined[byte] || page.toWide[byte] != byte)
            return false;
    return true;
}

}  // namespace

// Makes the UTF-8 page without ICU. For others it opens a converter that lives only for this call
// and leaves just a name and tables behind; the conversions open their own by that name, on their
// own thread.
std::unique_ptr<CodePage> DescribeCodePage(UINT codePage)
{
    auto page = std::make_unique<CodePage>();
    page->codePage = codePage;
    page->single = nullptr;
    page->icu = nullptr;
    if (codePage == CP_UTF8) {
        page->kind = PageKind::Utf8;
        page->asciiTransparent = true;
        return page;
    }
    if (codePage == CP_UTF16LE || codePage == CP_UTF16BE)
        return nullptr;  // wide text is no multi-byte page
    std::string name = IcuNameOf(codePage);
    UErrorCode error = U_ZERO_ERROR;
    ConverterPtr converter(ucnv_open(name.c_str(), &error));
    if (U_FAILURE(error) || !converter)
        return nullptr;
    const UConverterType type = ucnv_getType(converter.get());
    if (ucnv_getMaxCharSize(converter.get()) == 1 && type != UCNV_UTF8) {
        page->kind = PageKind::SingleByte;
        // Released into a plain pointer that CodePage does not free. FindCodePage keeps its pages
        // for good; another caller must delete single or icu itself.
        page->single = DescribeSingleByte(converter.get(), codePage).release();
        page->asciiTransparent = IsAsciiTransparentSingle(*page->single);
        return page;
    }
    // Unicode encodings are refused by converter type, so this holds whichever page number led ICU
    // to one.
    if (type == UCNV_UTF8 || type == UCNV_UTF16_BigEndian || type == UCNV_UTF16_LittleEndian || type == UCNV_UTF16 ||
        type == UCNV_UTF32 || type == UCNV_UTF32_BigEndian || type == UCNV_UTF32_LittleEndian)
        return nullptr;
    page->kind = PageKind::Icu;
    auto icu = DescribeIcu(converter.get(), codePage, std::move(name));
    page->asciiTransparent = IsAsciiTransparentIcu(converter.get(), *icu);
    page->icu = icu.release();
    return page;
}

namespace {

// Recently used pages, read without a lock; the pages themselves live as long as the process.
inline constexpr size_t kRecentPages = 8;
// Null until filled. Replacing a pointer frees nothing, and a page pushed out is found again
// through the map in FindCodePage.
std::atomic<const CodePage*> g_recent[kRecentPages];
std::atomic<size_t> g_nextRecent{0};

}  // namespace

const CodePage* FindCodePage(UINT codePage)
{
    for (const auto& slot : g_recent) {
        // Acquire pairs with the release store below, so a thread that sees the pointer also sees
        // the finished tables behind it.
        const CodePage* page = slot.load(std::memory_order_acquire);
        if (page && page->codePage == codePage)
            return page;
    }
    static std::mutex mutex;
    // Never destroyed: a thread may still convert while the process exits. Null for an unsupported page.
    static auto* const known = new std::map<UINT, const CodePage*>;
    std::lock_guard lock(mutex);
    // The null entry stays when the page is unsupported, so later calls do not describe it again.
    // Null is not put among the recent pages, so those calls take the lock each time.
    auto [entry, added] = known->try_emplace(codePage, nullptr);
    if (added) {
        const CodePage* built = BuiltCodePage(codePage);
        entry->second = built ? built : DescribeCodePage(codePage).release();
    }
    // The slots are filled in turn: the ninth store replaces the first.
    if (entry->second)
        g_recent[g_nextRecent++ % kRecentPages].store(entry->second, std::memory_order_release);
    return entry->second;
}

}  // namespace PLATFORM

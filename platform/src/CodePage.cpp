/*
 * Converts text between code pages and UTF-16 with the Windows calls' contract, and answers which
 * ANSI and OEM pages are in force. Both conversions begin with Prepare, which checks the arguments
 * and finds the page, then take one path: ASCII, UTF-8, a single-byte table or ICU. Finish turns
 * the outcome into the int result. Except on the ICU path, an Output object stands between the
 * loops and the caller's buffer, so that the same loops measure and write. The ANSI page comes
 * from the registry and is cached until the hives change.
 */
#include "platform/CodePage.h"

#include <atomic>
#include <climits>
#include <cstring>

#include "CodePageInternal.h"
#include "Utf8.h"
#include "platform/LastError.h"
#include "platform/Registry.h"

namespace {

using namespace PLATFORM;

inline constexpr UINT kDefaultAnsiPage = 1252;
inline constexpr UINT kDefaultOemPage = 437;
inline constexpr UINT CP_MACCP = 2;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr char16_t kLocaleKey[] = u"System\\Locale";
inline constexpr char16_t kCodePageValue[] = u"CodePage";

struct OemPair {
    UINT ansi;
    UINT oem;
};
// The DOS page that Windows pairs with each ANSI page; pages not listed are their own OEM page.
constexpr OemPair kOemPages[] = {
    {1250, 852}, {1251, 866}, {1252, 437}, {1253, 737},  {1254, 857},
    {1255, 862}, {1256, 720}, {1257, 775}, {1258, 1258},
};

bool IsPseudoPage(UINT codePage)
{
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_MACCP || codePage == CP_THREAD_ACP;
}

// A placeholder is refused because GetACP's answer must be a real page: a registry value of 3
// would otherwise come back as the resolution of CP_THREAD_ACP itself.
bool IsUsableAnsiPage(DWORD codePage)
{
    return !IsPseudoPage(codePage) && FindCodePage(codePage) != nullptr;
}

UINT ReadAnsiPage()
{
    DWORD value = 0;
    // The first root that holds the value decides. An unusable page in the user's hive gives
    // kDefaultAnsiPage without asking the machine's hive.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        if (ReadRegistryDword(root, kLocaleKey, kCodePageValue, &value))
            return IsUsableAnsiPage(value) ? value : kDefaultAnsiPage;
    return kDefaultAnsiPage;
}

constexpr unsigned char kFirstNonAsciiByte = 0x80;
constexpr unsigned char kFirstTwoByteLead = 0xC2;
constexpr unsigned char kLastTwoByteLead = 0xDF;
constexpr unsigned char kTwoByteLeadBits = 0x1F;
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationBits = 0x80;
constexpr unsigned char kContinuationPayload = 0x3F;
constexpr int kContinuationShift = 6;

// Conversion into an optional output: counts always, writes only when there is room.
template <typename Unit>
class Output {
public:
    // A null out means counting only, and its capacity is never consulted, so that a size query
    // cannot fail for lack of room.
    Output(Unit* out, size_t capacity) : out_(out), capacity_(out ? capacity : 0) {}

    bool Put(const Unit* units, size_t count)
    {
        if (out_) {
            // All units go in or none: with capacity 3 and 2 written, a surrogate pair fails
            // whole. The subtraction cannot wrap while written_ stays within capacity_.
            if (count > capacity_ - written_)
                return Fail(ERROR_INSUFFICIENT_BUFFER);
            std::memcpy(out_ + written_, units, count * sizeof(Unit));
        }
        written_ += count;
        return true;
    }
    bool Put(Unit unit) { return Put(&unit, 1); }
    // Where count more units can be written directly, then taken by Advance; null when only counting
    // or when there is less room.
    Unit* Room(size_t count) const { return out_ && count <= capacity_ - written_ ? out_ + written_ : nullptr; }
    // Nothing is checked here: count must cover only units already written where Room pointed, or
    // the capacity arithmetic in Put and Room would wrap.
    void Advance(size_t count) { written_ += count; }
    size_t written() const { return written_; }
    static bool Fail(DWORD error)
    {
        SetLastError(error);
        return false;
    }

private:
    Unit* out_;
    size_t capacity_;
    size_t written_ = 0;
};

// The caller has already established that all of text is ASCII, so the cast between unit types
// loses nothing in either direction.
template <typename Unit, typename From>
bool CopyAscii(const From* text, size_t length, Output<Unit>& output)
{
    for (size_t i = 0; i < length; ++i)
        if (!output.Put(static_cast<Unit>(text[i])))
            return false;
    return true;
}

// A lead byte of C2 to DF and a continuation byte always form a valid character.
bool IsTwoByteCharacter(const unsigned char* text)
{
    return text[0] >= kFirstTwoByteLead && text[0] <= kLastTwoByteLead &&
           (text[1] & kContinuationMask) == kContinuationBits;
}

bool Utf8ToWide(const unsigned char* text, size_t length, bool strict, Output<WCHAR>& output)
{
    for (size_t i = 0; i < length;) {
        // Each remaining byte gives at most one unit, so that room for them all holds whatever the
        // blocks of ASCII and two-byte characters and the ASCII run after them write.
        if (WCHAR* room = output.Room(length - i)) {
            size_t units = 0;
            // Bytes read and units written advance separately: 16 bytes of Cyrillic give 8 units.
            // The ASCII run therefore continues at room + units, not at an offset taken from i.
            i += WidenTwoByteBlocks(text + i, length - i, room, &units);
            output.Advance(units);
            const size_t ascii = WidenAsciiPrefix(text + i, length - i, room + units);
            output.Advance(ascii);
            i += ascii;
        } else {
            // Taken when only counting, or when there are fewer free units than bytes left. The
            // text may still fit: ten bytes of Cyrillic need only five units, so each Put decides
            // for itself.
            const size_t ascii = AsciiPrefixLength(text + i, length - i);
            if (!CopyAscii(text + i, ascii, output))
                return false;
            i += ascii;
        }
        // Runs of two-byte characters (Latin supplements, Greek, Cyrillic, Hebrew, Arabic) skip the
        // general decoder.
        for (; i + 1 < length && IsTwoByteCharacter(text + i); i += 2)
            if (!output.Put(static_cast<WCHAR>(((text[i] & kTwoByteLeadBits) << kContinuationShift) |
                                               (text[i + 1] & kContinuationPayload))))
                return false;
        if (i == length)
            break;
        // ASCII after a two-byte run goes back to the top, where the whole run is taken at once
        // instead of byte by byte through the decoder.
        if (text[i] < kFirstNonAsciiByte)
            continue;
        char32_t ch;
        bool valid;
        // The index moves on for malformed input too; without strict, each sequence reported
        // invalid becomes one kReplacementChar.
        i += DecodeUtf8(text + i, length - i, &ch, &valid);
        if (!valid) {
            if (strict)
                return Output<WCHAR>::Fail(ERROR_NO_UNICODE_TRANSLATION);
            ch = kReplacementChar;
        }
        WCHAR units[2];
        // A character above U+FFFF takes two units: U+1F600 becomes D83D DE00, written together or
        // not at all.
        if (!output.Put(units, EncodeUtf16(ch, units)))
            return false;
    }
    return true;
}

bool WideToUtf8(const WCHAR* text, size_t length, bool strict, Output<char>& output)
{
    for (size_t i = 0; i < length;) {
        if (text[i] < 0x80) {
            if (!output.Put(static_cast<char>(text[i++])))
                return false;
            continue;
        }
        char32_t ch;
        i += DecodeUtf16(text + i, length - i, &ch);
        // A surrogate that remains after decoding has no partner and no valid UTF-8 form, so it is
        // refused or replaced before encoding.
        if (IsSurrogate(ch)) {
            if (strict)
                return Output<char>::Fail(ERROR_NO_UNICODE_TRANSLATION);
            ch = kReplacementChar;
        }
        unsigned char bytes[4];
        if (!output.Put(reinterpret_cast<const char*>(bytes), EncodeUtf8(ch, bytes)))
            return false;
    }
    return true;
}

bool SingleToWide(const SingleBytePage& page, const unsigned char* text, size_t length, bool strict,
                  Output<WCHAR>& output)
{
    for (size_t i = 0; i < length; ++i) {
        // Only strict mode looks at defined; otherwise an undefined byte gives whatever toWide
        // holds for it.
        if (strict && !page.defined[text[i]])
            return Output<WCHAR>::Fail(ERROR_NO_UNICODE_TRANSLATION);
        if (!output.Put(page.toWide[text[i]]))
            return false;
    }
    return true;
}

bool WideToSingle(const SingleBytePage& page, const WCHAR* text, size_t length, const char* defaultBytes,
                  size_t defaultLength, Output<char>& output, bool* usedDefault)
{
    // Units are looked up singly, so a surrogate pair with neither half mapped gives the default
    // twice. *usedDefault is only ever set, so the caller must start it at false.
    for (size_t i = 0; i < length; ++i) {
        const std::uint16_t byte = page.fromWide[text[i]];
        if (byte != SingleBytePage::kUnmapped) {
            if (!output.Put(static_cast<char>(byte)))
                return false;
            continue;
        }
        *usedDefault = true;
        if (!output.Put(defaultBytes, defaultLength))
            return false;
    }
    return true;
}

// Validates what every conversion shares; gives the page and the input length in units.
template <typename Unit>
const CodePage* Prepare(UINT codePage, const Unit* text, int length, int outLength, size_t* units)
{
    // A length of 0 is an error, while -1 means null-terminated and counts the terminator: "ab"
    // with -1 is 3 units, and the result includes the converted null.
    if (!text || length == 0 || length < -1 || outLength < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const CodePage* page = FindCodePage(ResolveCodePage(codePage));
    if (!page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *units = length == -1 ? std::char_traits<Unit>::length(text) + 1 : static_cast<size_t>(length);
    return page;
}

int Finish(bool converted, size_t written)
{
    if (!converted)
        return 0;
    // Reachable when only counting: 1,000,000,000 units of three UTF-8 bytes each need
    // 3,000,000,000 bytes, more than an int holds.
    if (written > static_cast<size_t>(INT_MAX)) {
        SetLastError(ERROR_ARITHMETIC_OVERFLOW);
        return 0;
    }
    return static_cast<int>(written);
}

}  // namespace

namespace PLATFORM {

UINT ResolveCodePage(UINT codePage)
{
    if (codePage == CP_ACP || codePage == CP_THREAD_ACP)
        return GetACP();
    if (codePage == CP_OEMCP)
        return GetOEMCP();
    return codePage;
}

}  // namespace PLATFORM

UINT GetACP()
{
    // The generation of the hives in the high half, the page in the low half; 0 until first read.
    static std::atomic<std::uint64_t> cached{0};
    // Read before the page: if the hives change in between, the page is stored under the old
    // generation and the next call reads it again.
    const std::uint64_t generation = GetRegistryGeneration();
    const std::uint64_t known = cached.load(std::memory_order_acquire);
    if (known && (known >> 32) == generation)
        return static_cast<UINT>(known);
    const UINT page = ReadAnsiPage();
    // Generation 5 with page 1252 is stored as 0x5000004E4. One atomic word keeps the two
    // together, so that no thread pairs a page with another generation.
    cached.store((generation << 32) | page, std::memory_order_release);
    return page;
}

UINT GetOEMCP()
{
    const UINT ansi = GetACP();
    // ANSI page 1251 gives 866, or kDefaultOemPage when 866 is not available. UTF-8 is not listed
    // but gets the default as well.
    for (const auto& pair : kOemPages)
        if (pair.ansi == ansi)
            return IsUsableAnsiPage(pair.oem) ? pair.oem : kDefaultOemPage;
    return ansi == CP_UTF8 ? kDefaultOemPage : ansi;
}

BOOL IsValidCodePage(UINT codePage)
{
    // Placeholders are not valid here, although the conversions accept CP_ACP and CP_OEMCP.
    return !IsPseudoPage(codePage) && FindCodePage(codePage) ? TRUE : FALSE;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte)
{
    const CodePage* page = FindCodePage(ResolveCodePage(codePage));
    if (!page) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // FALSE is also the answer for an unknown page; only the last error tells the two apart.
    return page->kind == PageKind::Icu && page->icu->leadByte[byte] ? TRUE : FALSE;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, WCHAR* out, int outLength)
{
    size_t units = 0;
    const CodePage* page = Prepare(codePage, text, length, outLength, &units);
    if (!page)
        return 0;
    // MB_PRECOMPOSED is refused for UTF-8.
    const DWORD allowed = page->kind == PageKind::Utf8 ? MB_ERR_INVALID_CHARS : MB_PRECOMPOSED | MB_ERR_INVALID_CHARS;
    if (flags & ~allowed) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    Output<WCHAR> output(outLength ? out : nullptr, static_cast<size_t>(outLength));
    bool converted;
    size_t written = 0;
    // ASCII text, the usual case, is widened in one pass where the output has room for it; a text
    // that turns out not to be ASCII is converted again from its start by its page.
    WCHAR* room = page->asciiTransparent ? output.Room(units) : nullptr;
    // One byte gives one unit, so room for units is enough. A failed attempt may leave a widened
    // prefix in the buffer, but output was not advanced, so the page's conversion overwrites it
    // from the start.
    if (room && WidenAsciiPrefix(bytes, units, room) == units) {
        converted = true;
        written = units;
    } else if (page->asciiTransparent && !room && AsciiPrefixLength(bytes, units) == units) {
        // Either counting or short of room: five ASCII bytes into three units writes three, then
        // fails with ERROR_INSUFFICIENT_BUFFER.
        converted = CopyAscii(bytes, units, output);
        written = output.written();
    } else if (page->kind == PageKind::Utf8) {
        converted = Utf8ToWide(bytes, units, strict, output);
        written = output.written();
    } else if (page->kind == PageKind::SingleByte) {
        converted = SingleToWide(*page->single, bytes, units, strict, output);
        written = output.written();
    } else {
        WCHAR* target = outLength ? out : nullptr;
        converted = IcuToWide(*page, strict, text, units, target, static_cast<size_t>(outLength), &written);
    }
    return Finish(converted, written);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* text, int length, char* out, int outLength,
                        const char* defaultChar, BOOL* usedDefault)
{
    size_t units = 0;
    const CodePage* page = Prepare(codePage, text, length, outLength, &units);
    if (!page)
        return 0;
    const bool utf8 = page->kind == PageKind::Utf8;
    if (utf8 && (defaultChar || usedDefault)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~(utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    Output<char> output(outLength ? out : nullptr, static_cast<size_t>(outLength));
    bool substituted = false;
    bool converted;
    size_t written = 0;
    if (page->asciiTransparent && IsAsciiWide(text, units)) {
        converted = CopyAscii(text, units, output);
        written = output.written();
    } else if (utf8) {
        converted = WideToUtf8(text, units, (flags & WC_ERR_INVALID_CHARS) != 0, output);
        written = output.written();
    } else {
        // The caller's default character may take two bytes in a double-byte page.
        char defaultBytes[2] = {static_cast<char>(kWindowsDefaultChar), 0};
        size_t defaultLength = 1;
        if (defaultChar) {
            defaultBytes[0] = defaultChar[0];
            const bool lead = page->kind == PageKind::Icu && page->icu->leadByte[static_cast<BYTE>(defaultChar[0])];
            // A second byte counts only after a lead byte; otherwise the default is the first byte
            // alone.
            if (lead && defaultChar[1]) {
                defaultBytes[1] = defaultChar[1];
                defaultLength = 2;
            }
        }
        if (page->kind == PageKind::SingleByte) {
            converted = WideToSingle(*page->single, text, units, defaultBytes, defaultLength, output, &substituted);
            written = output.written();
        } else {
            char* target = outLength ? out : nullptr;
            converted = IcuFromWide(*page, text, units, defaultBytes, defaultLength, target,
                                    static_cast<size_t>(outLength), &written, &substituted);
        }
    }
    // *usedDefault is left untouched on failure. On the ASCII path it becomes FALSE, since nothing
    // was substituted.
    if (converted && usedDefault)
        *usedDefault = substituted ? TRUE : FALSE;
    return Finish(converted, written);
}

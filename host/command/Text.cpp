/*
 * Converts between UTF-8 and UTF-16, piece by piece so that every length fits an int. Each step
 * grows the output to the most it can need, converts in place and cuts the output back to what was
 * written. AppendUtf8 takes the leading ASCII run by itself first, so a pure ASCII text never
 * reaches the conversion call.
 */
#include "Text.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/CodePage.h"

namespace {

// The longest piece converted in one call: the conversion calls count in int.
constexpr size_t kLongestPiece = INT_MAX / 4;
constexpr char16_t kFirstNonAscii = 0x80;

// The usual text starts with ASCII, which is its own UTF-8 and needs no conversion call: appends the
// leading run of ASCII units, narrowed, and returns its length.
size_t AppendAsciiRun(std::string& out, std::u16string_view text)
{
    const size_t start = out.size();
    out.resize(start + text.size());
    const char16_t* from = text.data();
    char* to = out.data() + start;
    size_t done = 0;
#if defined(__SSE2__)
    constexpr size_t kUnitsPerBlock = sizeof(__m128i) / sizeof(char16_t);
    // The mask is 0xFF80: a unit is ASCII exactly when none of these bits is set. For U+00E9 the
    // AND leaves 0x0080, so the block is not all ASCII.
    const __m128i nonAsciiBits = _mm_set1_epi16(static_cast<short>(~(kFirstNonAscii - 1)));
    const __m128i zero = _mm_setzero_si128();
    constexpr int kAllUnitsAscii = 0xFFFF;
    for (; done + kUnitsPerBlock <= text.size(); done += kUnitsPerBlock) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, nonAsciiBits), zero)) != kAllUnitsAscii)
            break;
        // Eight units become eight bytes. Packing saturates, but units below 0x80 pass unchanged;
        // only the low half is stored, as the high half repeats it.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + done), _mm_packus_epi16(units, units));
    }
#endif
    // Takes the last units, too few for a block, or the ASCII units in front of the one that
    // stopped the block loop.
    for (; done < text.size() && from[done] < kFirstNonAscii; ++done)
        to[done] = static_cast<char>(from[done]);
    out.resize(start + done);
    return done;
}

}  // namespace

std::u16string Widen(std::string_view utf8)
{
    std::u16string wide;
    while (!utf8.empty()) {
        const int length = static_cast<int>(std::min(utf8.size(), kLongestPiece));
        const size_t start = wide.size();
        // One unit per byte is enough room: three bytes make one unit at most, four bytes two.
        wide.resize(start + static_cast<size_t>(length));
        const int written = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data() + start, length);
        wide.resize(start + static_cast<size_t>(written > 0 ? written : 0));
        utf8.remove_prefix(static_cast<size_t>(length));
    }
    return wide;
}

void AppendUtf8(std::string& out, std::u16string_view text)
{
    // A UTF-16 unit never takes more than three bytes.
    constexpr size_t kMostBytesPerUnit = 3;
    text.remove_prefix(AppendAsciiRun(out, text));
    while (!text.empty()) {
        const int length = static_cast<int>(std::min(text.size(), kLongestPiece / kMostBytesPerUnit));
        const size_t start = out.size();
        const size_t room = static_cast<size_t>(length) * kMostBytesPerUnit;
        out.resize(start + room);
        const int written = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data() + start,
                                                static_cast<int>(room), nullptr, nullptr);
        out.resize(start + static_cast<size_t>(written > 0 ? written : 0));
        text.remove_prefix(static_cast<size_t>(length));
    }
}

std::string Narrow(std::u16string_view text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

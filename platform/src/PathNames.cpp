#include "PathNames.h"

#include "Utf8.h"

namespace PLATFORM {
namespace {

inline constexpr unsigned char kFirstPrintable = 0x20;
inline constexpr std::string_view kForbiddenPrintable = "\"*:<>?\\|";
inline constexpr char16_t kFirstByteEscape = kByteEscapeBase + 0x80;
inline constexpr char16_t kLastByteEscape = kByteEscapeBase + 0xFF;
inline constexpr char16_t kAsciiLimit = 0x80;

bool IsForbiddenInWindows(char32_t ch)
{
    return (ch > 0 && ch < kFirstPrintable) ||
           (ch < kAsciiLimit && kForbiddenPrintable.find(static_cast<char>(ch)) != std::string_view::npos);
}

bool IsNameEscape(char32_t ch)
{
    return ch > kNameEscapeBase && IsForbiddenInWindows(ch - kNameEscapeBase);
}

void AppendByteEscapes(std::string_view bytes, std::u16string* out)
{
    for (const char byte : bytes)
        out->push_back(static_cast<char16_t>(kByteEscapeBase + static_cast<unsigned char>(byte)));
}

}  // namespace

void AppendWindowsName(std::string_view posixName, std::u16string* out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(posixName.data());
    for (size_t i = 0; i < posixName.size();) {
        if (bytes[i] < kAsciiLimit) {
            const char16_t ch = bytes[i++];
            out->push_back(IsForbiddenInWindows(ch) ? static_cast<char16_t>(kNameEscapeBase + ch) : ch);
            continue;
        }
        char32_t ch;
        bool valid;
        const size_t used = DecodeUtf8(bytes + i, posixName.size() - i, &ch, &valid);
        if (valid && !IsNameEscape(ch)) {
            char16_t units[2];
            out->append(units, EncodeUtf16(ch, units));
        } else {
            AppendByteEscapes(posixName.substr(i, used), out);
        }
        i += used;
    }
}

bool AppendPosixName(std::u16string_view windowsName, std::string* out)
{
    for (size_t i = 0; i < windowsName.size();) {
        char32_t ch;
        i += DecodeUtf16(windowsName.data() + i, windowsName.size() - i, &ch);
        if (ch == 0 || ch == '/')
            return false;
        if (ch >= kFirstByteEscape && ch <= kLastByteEscape) {
            out->push_back(static_cast<char>(ch - kByteEscapeBase));
        } else if (IsSurrogate(ch)) {
            return false;
        } else if (IsNameEscape(ch)) {
            out->push_back(static_cast<char>(ch - kNameEscapeBase));
        } else {
            unsigned char bytes[4];
            out->append(reinterpret_cast<const char*>(bytes), EncodeUtf8(ch, bytes));
        }
    }
    return true;
}

}  // namespace PLATFORM

#include "Text.h"

#include <algorithm>
#include <climits>

#include "platform/CodePage.h"

namespace {

// The longest piece converted in one call: the conversion calls count in int.
constexpr size_t kLongestPiece = INT_MAX / 4;

}  // namespace

std::u16string Widen(std::string_view utf8)
{
    std::u16string wide;
    while (!utf8.empty()) {
        const int length = static_cast<int>(std::min(utf8.size(), kLongestPiece));
        const size_t start = wide.size();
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

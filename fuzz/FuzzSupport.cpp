/*
 * Turns raw fuzz input into text and pieces, and keeps state from leaking between inputs. Widen
 * repeatedly decodes one sequence from the front of the bytes and escapes what does not decode, so
 * it accepts any input. Split and TakePiece return views into the caller's bytes, which must
 * outlive them. ScratchFolder creates its directory on construction, and a target calls Remove
 * after each Write so that leftovers are noticed. The last two functions act on process-wide
 * state: the registry hives and the host log.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace fuzz {

namespace {

constexpr char16_t kByteEscapeBase = 0xDC00;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char16_t kHighSurrogateBase = 0xD800;
constexpr char16_t kLowSurrogateBase = 0xDC00;
constexpr unsigned kSurrogateBits = 10;
constexpr char32_t kSurrogateMask = 0x3FF;

// The length of the well-formed sequence at the start of bytes and its code point; 0 when none.
size_t DecodeOne(std::string_view bytes, char32_t* codePoint)
{
    // A lead byte matches when its masked bits equal value; smallest is the lowest code point that
    // needs this length.
    struct Lead {
        unsigned char mask, value;
        size_t length;
        char32_t smallest;
    };
    static constexpr Lead kLeads[] = {
        {0x80, 0x00, 1, 0x0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    // Reads the first byte unconditionally, so bytes must not be empty; Widen's loop condition
    // ensures that.
    const auto first = static_cast<unsigned char>(bytes[0]);
    for (const Lead& lead : kLeads) {
        if ((first & lead.mask) != lead.value)
            continue;
        if (bytes.size() < lead.length)
            return 0;
        // Keeps the payload bits of the lead byte: 0xC3 0xA9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t value = first & static_cast<unsigned char>(~lead.mask);
        for (size_t i = 1; i < lead.length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[i]);
            if ((next & 0xC0) != 0x80)
                return 0;
            value = (value << 6) | (next & 0x3F);
        }
        // Rejects overlong forms such as 0xC0 0x80, which decodes to 0 although two bytes start at
        // 0x80. Encoded surrogates are refused too, so a lone surrogate in Widen's result can only
        // come from an escaped byte.
        if (value < lead.smallest || value > kLastCodePoint || (value >= kSurrogateFirst && value <= kSurrogateLast))
            return 0;
        *codePoint = value;
        return lead.length;
    }
    // Reached for a continuation byte (0x80 to 0xBF) or a byte from 0xF8 up, neither of which can
    // start a sequence.
    return 0;
}

}  // namespace

std::u16string Widen(std::string_view bytes)
{
    std::u16string text;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        const size_t length = DecodeOne(bytes, &codePoint);
        if (length == 0) {
            text += static_cast<char16_t>(kByteEscapeBase + static_cast<unsigned char>(bytes[0]));
            // Drops only the offending byte, so a valid sequence right after it is still decoded.
            bytes.remove_prefix(1);
            continue;
        }
        if (codePoint < kFirstSupplementary) {
            text += static_cast<char16_t>(codePoint);
        } else {
            // U+1F600 leaves the offset 0xF600: the upper bits 0x3D give 0xD83D and the lower ten
            // bits 0x200 give 0xDE00.
            const char32_t offset = codePoint - kFirstSupplementary;
            text += static_cast<char16_t>(kHighSurrogateBase + (offset >> kSurrogateBits));
            text += static_cast<char16_t>(kLowSurrogateBase + (offset & kSurrogateMask));
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::vector<std::string_view> Split(std::string_view bytes, char separator)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        const size_t end = bytes.find(separator);
        // Without a separator end is npos and substr takes the rest. A trailing separator
        // therefore yields a final empty piece: "a\n" gives "a" and "".
        pieces.push_back(bytes.substr(0, end));
        if (end == std::string_view::npos)
            return pieces;
        bytes.remove_prefix(end + 1);
    }
}

std::string_view TakePiece(std::string_view& bytes, char separator)
{
    const size_t end = bytes.find(separator);
    const std::string_view piece = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    return piece;
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp overwrites the X characters in place, hence a writable string and not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "wm-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    folder_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::filesystem::path ScratchFolder::Write(const std::string& name, std::string_view bytes) const
{
    auto file = folder_ / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::u16string ScratchFolder::Windows(const std::string& name) const
{
    return PosixPathToWindows((folder_ / name).string());
}

void ScratchFolder::Remove(std::initializer_list<std::string_view> names) const
{
    for (const std::string_view name : names) {
        // A named file that does not exist is no error here; only what remains afterwards counts.
        std::error_code ignored;
        std::filesystem::remove(folder_ / name, ignored);
    }
    if (!std::filesystem::is_empty(folder_)) {
        std::fprintf(stderr, "a file was left in %s\n", folder_.c_str());
        std::abort();
    }
}

void UseEmptyHives()
{
    SetRegistryHiveFiles("", "");
}

void ClearHostLog()
{
    std::shared_ptr<INTERNAL_IFC::IUnknownMgr> service;
    PREFHOLD::GetGlobalMgr(nullptr)->GetMgr(&service, INTERNAL_IFC::kLogMgrId);
    std::shared_ptr<INTERNAL_IFC::ILog> log;
    // Either cast may give null, and then the log is simply left as it is.
    if (const auto logMgr = std::dynamic_pointer_cast<INTERNAL_IFC::ILogMgr>(service))
        logMgr->GetLog(&log);
    if (const auto hostLog = std::dynamic_pointer_cast<PREFHOLD::IHostLog>(log))
        hostLog->Clear();
}

}  // namespace fuzz

/*
 * Turns the text of a hive into a tree of keys and values and answers lookups in that tree by
 * name. Loading reads the file within a size limit, passes its bytes to the parser and then stamps
 * the file's modification time on the result. The parser goes line by line: a bracketed line
 * selects a key, creating it where needed, and the name=data lines after it fill that key until
 * the next bracketed line. Children are stored under their folded names and values are folded when
 * compared, so storing and finding must share the one folding function.
 */
#include "RegistryHive.h"

#include <sys/stat.h>

#include <charconv>

#include "PosixFile.h"
#include "platform/CString.h"
#include "platform/CodePage.h"

namespace PLATFORM {
namespace {

// A hive is a short text; beyond this it is read no further.
inline constexpr size_t kMaxHiveBytes = size_t{16} * 1024 * 1024;
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline constexpr std::u16string_view kDwordPrefix = u"dword:";
inline constexpr std::u16string_view kHexPrefix = u"0x";
inline constexpr std::u16string_view kDefaultValueName = u"@";
inline constexpr char16_t kKeySeparator = u'\\';
inline constexpr int kDecimal = 10;
inline constexpr int kHexadecimal = 16;
// A number written with more digits than this, leading zeros included, is not read.
inline constexpr size_t kMaxNumberDigits = 64;

std::u16string_view Trim(std::u16string_view text)
{
    const auto blank = [](char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Both sides are folded, so "0X1F" and "DWORD:5" are recognised as well as their lower-case forms.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && FoldRegistryName(text.substr(0, prefix.size())) == FoldRegistryName(prefix);
}

std::u16string DecodeUtf8(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    // UTF-16 needs no more units than UTF-8 has bytes (three bytes make one unit, four make two),
    // so one conversion into a buffer of this size is enough.
    std::u16string text(bytes.size(), u'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                           static_cast<int>(text.size()));
    // The clamp keeps a negative result from turning into a huge size; a failed conversion gives
    // an empty text.
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

// Without the 0x prefix the digits are decimal: "10" gives 10 and "0x10" gives 16. The whole text
// must be a number that fits a DWORD, so "12ab", "-1" and "4294967296" are all refused.
bool ParseDword(std::u16string_view digits, DWORD* value)
{
    int base = kDecimal;
    if (StartsWithNoCase(digits, kHexPrefix)) {
        digits.remove_prefix(kHexPrefix.size());
        base = kHexadecimal;
    }
    if (digits.empty() || digits.size() > kMaxNumberDigits)
        return false;
    std::string narrow;
    for (const char16_t ch : digits) {
        // The check must precede the narrowing cast, which would turn U+0131 into 0x31, the digit
        // 1.
        if (ch >= 0x80)
            return false;
        narrow.push_back(static_cast<char>(ch));
    }
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), *value, base);
    return error == std::errc() && end == narrow.data() + narrow.size();
}

// A doubled backslash stands for one; any other backslash is itself.
std::u16string UnescapeText(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        // The second of a pair is skipped, so three backslashes in a row give two.
        if (text[i] == kKeySeparator && i + 1 < text.size() && text[i + 1] == kKeySeparator)
            ++i;
    }
    return out;
}

// Walks down from the root and creates the keys that are missing. Empty parts are passed over, so
// leading, trailing and doubled separators make no difference. A path without a single real part
// gives null, which keeps values from being put on the root itself.
RegistryKey* Descend(RegistryKey* root, std::u16string_view path)
{
    RegistryKey* key = root;
    bool any = false;
    while (!path.empty()) {
        const size_t cut = path.find(kKeySeparator);
        const std::u16string_view part = Trim(path.substr(0, cut));
        path = cut == std::u16string_view::npos ? std::u16string_view() : path.substr(cut + 1);
        if (part.empty())
            continue;
        // Indexing inserts an empty pointer for a new name, which the test below then fills. A key
        // met again under another case is reused and keeps its first spelling.
        auto& child = key->children[FoldRegistryName(part)];
        if (!child) {
            child = std::make_unique<RegistryKey>();
            child->name = part;
        }
        key = child.get();
        any = true;
    }
    return any ? key : nullptr;
}

void AddValue(RegistryKey* key, std::u16string_view line)
{
    // The first equals sign splits the line, so the data may hold more of them: "Path=a=b" gives
    // the name Path and the data a=b.
    const size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos)
        return;
    std::u16string_view name = Trim(line.substr(0, equals));
    const std::u16string_view data = Trim(line.substr(equals + 1));
    if (name.empty())
        return;
    // The default value is stored under the empty name. This comes after the empty-name test, so a
    // line that starts with the equals sign is still dropped.
    if (name == kDefaultValueName)
        name = {};
    RegistryValue value{std::u16string(name), REG_SZ, {}, 0};
    if (StartsWithNoCase(data, kDwordPrefix)) {
        // A number that cannot be read drops the line, and an earlier value of the same name stays
        // as it was.
        if (!ParseDword(Trim(data.substr(kDwordPrefix.size())), &value.number))
            return;
        value.type = REG_DWORD;
    } else {
        value.text = UnescapeText(data);
    }
    const std::u16string folded = FoldRegistryName(name);
    for (auto& existing : key->values)
        if (FoldRegistryName(existing.name) == folded) {
            value.name = std::move(existing.name);  // the later line wins; the name keeps its first spelling
            existing = std::move(value);
            return;
        }
    key->values.push_back(std::move(value));
}

}  // namespace

std::u16string FoldRegistryName(std::u16string_view name)
{
    std::u16string folded(name);
    CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    return folded;
}

const RegistryKey* RegistryKey::FindChild(std::u16string_view childName) const
{
    const auto found = children.find(FoldRegistryName(childName));
    return found == children.end() ? nullptr : found->second.get();
}

// Values are kept in file order, so this is a linear search. An empty name finds the default
// value. The pointer refers into the key and is valid only as long as the hive lives.
const RegistryValue* RegistryKey::FindValue(std::u16string_view valueName) const
{
    const std::u16string folded = FoldRegistryName(valueName);
    for (const auto& value : values)
        if (FoldRegistryName(value.name) == folded)
            return &value;
    return nullptr;
}

std::shared_ptr<const RegistryHive> ParseRegistryHive(std::string_view content)
{
    auto hive = std::make_shared<RegistryHive>();
    // Left in place, the mark would become the first character of the first line and hide an
    // opening bracket there.
    if (content.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        content.remove_prefix(kUtf8Bom.size());
    const std::u16string text = DecodeUtf8(content);
    // Null while no key is selected; value lines met in that state are ignored.
    RegistryKey* section = nullptr;
    std::u16string_view rest = text;
    while (!rest.empty()) {
        const size_t cut = rest.find(u'\n');
        const std::u16string_view line = Trim(rest.substr(0, cut));
        rest = cut == std::u16string_view::npos ? std::u16string_view() : rest.substr(cut + 1);
        if (line.empty() || line.front() == u';' || line.front() == u'#')
            continue;
        if (line.front() == u'[') {
            // The last closing bracket ends the path, so a key name may contain one: "[A]B]" names
            // the key A]B. A header with no closing bracket deselects the current key, so the
            // values below it do not land in the key before it.
            const size_t close = line.rfind(u']');
            section = close == std::u16string_view::npos ? nullptr : Descend(&hive->root, line.substr(1, close - 1));
            continue;
        }
        if (section)
            AddValue(section, line);
    }
    return hive;
}

std::shared_ptr<const RegistryHive> LoadRegistryHive(const std::string& path)
{
    std::string content;
    if (path.empty() || !ReadPosixFile(path, kMaxHiveBytes, &content))
        return std::make_shared<RegistryHive>();
    // The parser hands out a pointer to const, but the hive was created non-const and nobody else
    // holds it yet, so the time may still be set here.
    auto hive = std::const_pointer_cast<RegistryHive>(ParseRegistryHive(content));
    struct stat status;
    // If the status cannot be read, the hive is still returned, with a zero time.
    if (stat(path.c_str(), &status) == 0)
        hive->lastWrite =
            PosixTimeToFileTime(status.st_mtim.tv_sec, static_cast<std::uint32_t>(status.st_mtim.tv_nsec));
    return hive;
}

}  // namespace PLATFORM

#include "ConfigStore.h"

#include <algorithm>

#include "Text.h"

namespace PREFHOLD::detail {

namespace {

constexpr char16_t kByteOrderMark = u'\uFEFF';
constexpr char16_t kLineBreaks[] = u"\r\n";
constexpr char16_t kLineEnd[] = u"\r\n";
constexpr char16_t kSectionOpen = u'[';
constexpr char16_t kSectionClose = u']';
constexpr char16_t kAssign = u'=';
constexpr char16_t kCommentStarts[] = u";#";

bool HasLineBreak(std::u16string_view text)
{
    return text.find_first_of(kLineBreaks) != std::u16string_view::npos;
}
bool IsTrimmed(std::u16string_view text)
{
    return TrimBlanks(text).size() == text.size();
}
bool StartsComment(std::u16string_view text)
{
    return !text.empty() && std::u16string_view(kCommentStarts).find(text.front()) != std::u16string_view::npos;
}

bool CanHoldSection(std::u16string_view name)
{
    return !HasLineBreak(name) && name.find(kSectionClose) == std::u16string_view::npos && IsTrimmed(name);
}

bool CanHoldKey(std::u16string_view key)
{
    return !key.empty() && !HasLineBreak(key) && key.find(kAssign) == std::u16string_view::npos && IsTrimmed(key) &&
           key.front() != kSectionOpen && !StartsComment(key);
}

bool CanHoldValue(std::u16string_view value)
{
    return !HasLineBreak(value) && IsTrimmed(value);
}

}  // namespace

void CConfigStore::SaveToString(std::u16string* text)
{
    if (!text)
        return;
    std::lock_guard lock(mutex_);
    std::vector<const Section*> order;
    for (const auto& section : sections_)
        order.push_back(&section);
    // Keys outside any section can only stand before the first header.
    std::stable_partition(order.begin(), order.end(), [](const Section* s) { return s->name.empty(); });
    std::u16string out;
    for (const Section* section : order) {
        if (!section->name.empty()) {
            if (!out.empty())
                out += kLineEnd;
            out += kSectionOpen;
            out += section->name;
            out += kSectionClose;
            out += kLineEnd;
        }
        for (const auto& entry : section->entries) {
            out += entry.key;
            out += kAssign;
            out += entry.value;
            out += kLineEnd;
        }
    }
    *text = std::move(out);
}

void CConfigStore::LoadFromString(const std::u16string& text)
{
    std::u16string_view rest = text;
    if (!rest.empty() && rest.front() == kByteOrderMark)
        rest.remove_prefix(1);
    std::lock_guard lock(mutex_);
    sections_.clear();
    std::u16string currentSection;
    while (!rest.empty()) {
        const size_t end = rest.find_first_of(kLineBreaks);
        ParseLine_(rest.substr(0, end), &currentSection);
        rest.remove_prefix(end == std::u16string_view::npos ? rest.size() : end + 1);
    }
}

void CConfigStore::ParseLine_(std::u16string_view line, std::u16string* currentSection)
{
    line = TrimBlanks(line);
    if (line.empty() || StartsComment(line))
        return;
    if (line.front() == kSectionOpen) {
        const size_t close = line.find(kSectionClose);
        if (close == std::u16string_view::npos)
            return;
        *currentSection = TrimBlanks(line.substr(1, close - 1));
        SectionNamed_(*currentSection);
        return;
    }
    const size_t assign = line.find(kAssign);
    if (assign == std::u16string_view::npos)
        return;
    const auto key = TrimBlanks(line.substr(0, assign));
    if (!key.empty())
        Store_(*currentSection, key, TrimBlanks(line.substr(assign + 1)));
}

bool CConfigStore::GetBool(const std::u16string& section, const std::u16string& key, bool defaultValue)
{
    const auto text = Find(section, key);
    return text ? ParseBool(*text).value_or(defaultValue) : defaultValue;
}

int CConfigStore::GetInt(const std::u16string& section, const std::u16string& key, int defaultValue)
{
    const auto text = Find(section, key);
    return text ? ParseInt(*text).value_or(defaultValue) : defaultValue;
}

std::u16string CConfigStore::GetString(const std::u16string& section, const std::u16string& key,
                                       const std::u16string& defaultValue)
{
    return Find(section, key).value_or(defaultValue);
}

void CConfigStore::SetBool(const std::u16string& section, const std::u16string& key, bool value)
{
    SetString(section, key, std::u16string(FormatBool(value)));
}

void CConfigStore::SetInt(const std::u16string& section, const std::u16string& key, int value)
{
    SetString(section, key, FormatInt(value));
}

bool CConfigStore::SetString(const std::u16string& section, const std::u16string& key, const std::u16string& value)
{
    if (!CanHoldSection(section) || !CanHoldKey(key) || !CanHoldValue(value))
        return false;
    std::lock_guard lock(mutex_);
    Store_(section, key, value);
    return true;
}

std::vector<std::u16string> CConfigStore::GetSectionNames()
{
    std::lock_guard lock(mutex_);
    std::vector<std::u16string> names;
    for (const auto& section : sections_)
        names.push_back(section.name);
    return names;
}

std::optional<std::u16string> CConfigStore::Find(std::u16string_view section, std::u16string_view key)
{
    std::lock_guard lock(mutex_);
    for (const auto& s : sections_)
        if (EqualsIgnoringAsciiCase(s.name, section)) {
            for (const auto& entry : s.entries)
                if (EqualsIgnoringAsciiCase(entry.key, key))
                    return entry.value;
            return std::nullopt;
        }
    return std::nullopt;
}

CConfigStore::Section& CConfigStore::SectionNamed_(std::u16string_view name)
{
    for (auto& section : sections_)
        if (EqualsIgnoringAsciiCase(section.name, name))
            return section;
    return sections_.emplace_back(Section{std::u16string(name), {}});
}

void CConfigStore::Store_(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    auto& entries = SectionNamed_(section).entries;
    for (auto& entry : entries)
        if (EqualsIgnoringAsciiCase(entry.key, key)) {
            entry.value = value;
            return;
        }
    entries.push_back({std::u16string(key), std::u16string(value)});
}

}  // namespace PREFHOLD::detail

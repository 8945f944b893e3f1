#include "Wordmill/paths/SearchPathPolicy.h"

#include <algorithm>
#include <utility>

#include "Prefhold.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/linelist/SearchLine.h"
#include "Wordmill/paths/PathExpression.h"
#include "common/CharNames.h"
#include "common/PathUtil.h"
#include "common/StringUtil.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "wordmill/EngineKinds.h"
#include "wordmill/Error.h"
#include "wordmill/OptionKeys.h"

namespace {

constexpr WCHAR kAllowedValue[] = u"AllowedSearchPaths";
constexpr WCHAR kDisabledValue[] = u"DisabledSearchPaths";
constexpr WCHAR kEntrySeparator[] = u";";
// A policy value longer than this, its NUL included, counts as absent in its hive.
constexpr DWORD kMaxPolicyValueLength = 32768;
// Entries are regular expressions over one line in Perl syntax.
constexpr ULONG kNoEngineFlags = 0;

// An open registry key, closed when the holder goes.
class CRegistryKey final {
public:
    CRegistryKey() = default;
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;
    ~CRegistryKey()
    {
        if (key_)
            RegCloseKey(key_);
    }
    bool Open(HKEY root, const std::u16string& path)
    {
        return RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key_) == static_cast<LSTATUS>(ERROR_SUCCESS);
    }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

bool IsStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// The string value of one hive, taken as it stands; false when the hive lacks it, holds another type
// or a value longer than kMaxPolicyValueLength.
bool ReadHiveString(HKEY hive, const std::u16string& keyPath, const WCHAR* valueName, std::u16string* text)
{
    CRegistryKey key;
    if (!key.Open(hive, keyPath))
        return false;
    DWORD type = REG_NONE;
    DWORD bytes = 0;
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        !IsStringType(type) || bytes == 0)
        return false;
    const DWORD length = std::min<DWORD>(bytes / sizeof(WCHAR), kMaxPolicyValueLength);
    std::u16string buffer(length, u'\0');
    DWORD read = length * sizeof(WCHAR);
    if (RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) !=
            ERROR_SUCCESS ||
        !IsStringType(type) || read % sizeof(WCHAR) != 0)
        return false;
    const size_t units = read / sizeof(WCHAR);
    if (units > 0 && buffer[units - 1] != u'\0')
        return false;
    text->assign(buffer.data(), units > 0 ? units - 1 : 0);
    return true;
}

// The value from the machine's hive, else from the user's; an empty value found counts as found.
std::u16string ReadPolicyValue(const std::u16string& keyPath, const WCHAR* valueName)
{
    std::u16string text;
    for (const HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        if (ReadHiveString(hive, keyPath, valueName, &text))
            return text;
    return {};
}

void CompileEntries(const std::u16string& text, const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& store,
                    CSearchPathPolicy::Engines* engines)
{
    std::vector<std::u16string> entries;
    SplitTokens(text, kEntrySeparator, &entries);
    for (const auto& entry : entries)
        engines->push_back(CompilePathExpression(EngineKind::Regex, kNoEngineFlags, store, CStringW(entry),
                                                 u"Setting expression on engine"));
}

// The path as the file system takes it: slashes as backslashes, without a long-path or device
// prefix, "." and ".." resolved. A path without a drive or share root only has its slashes turned.
std::u16string NormalisedForPolicy(const std::u16string& path)
{
    CStringW text(path);
    text.Replace(kSlash, kPathSeparator);
    const std::u16string_view view = text.view();
    if (view.size() >= kLongUncPathPrefix.size() &&
        CStringW(view.substr(0, kLongUncPathPrefix.size())).CompareNoCase(CStringW(kLongUncPathPrefix)) == 0)
        text = CStringW(kSharePathPrefix) + CStringW(view.substr(kLongUncPathPrefix.size()));
    else if (view.starts_with(kLongPathPrefix) || view.starts_with(kDevicePathPrefix))
        text = CStringW(view.substr(kLongPathPrefix.size()));
    if (!HasFileSystemRoot(text))
        return std::move(text).str();
    const DWORD size = GetFullPathNameW(text.GetString(), 0, nullptr, nullptr);
    std::u16string full(size, u'\0');
    const DWORD length = size == 0 ? 0 : GetFullPathNameW(text.GetString(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        throw CCP_Exception(kBadPath, u"Normalizing search path for policy: " + path);
    full.resize(length);
    return full;
}

}  // namespace

void CSearchPathPolicy::Load()
{
    if (loaded_)
        return;
    std::u16string root;
    WM_THROW_IF_FAILED(PREFHOLD::GetRegistryPolicyRoot(&root), u"Getting policy root");
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> store;
    PREFHOLD::CreateBlankConfigDataMgr(&store);
    if (store)
        store->SetBool(OPTIONS::kSection, OPTIONS::kUseCharacterCollation, true);
    // Built aside, so that a load that fails part-way leaves nothing behind to pile up on the next.
    Engines allowed;
    Engines disabled;
    CompileEntries(ReadPolicyValue(root, kAllowedValue), store, &allowed);
    CompileEntries(ReadPolicyValue(root, kDisabledValue), store, &disabled);
    allowed_ = std::move(allowed);
    disabled_ = std::move(disabled);
    loaded_ = true;
}

void CSearchPathPolicy::Enforce(const std::u16string& path) const
{
    if (allowed_.empty() && disabled_.empty())
        return;
    EnforceOn(path);
    // The written form alone would let C:\allowed\..\secret and C:/secret past.
    const std::u16string normalised = NormalisedForPolicy(path);
    if (normalised != path)
        EnforceOn(normalised);
}

void CSearchPathPolicy::EnforceOn(const std::u16string& form) const
{
    const auto line = std::make_shared<CSearchLine>(CStringW(form));
    // Every allowed entry must match, not just one of them.
    for (const auto& engine : allowed_)
        if (engine->MatchLine(line) != INTERNAL_IFC::SEARCH_S_MATCH)
            WM_THROW_IF_FAILED(kPathRefusedByPolicy, u"Checking allowed search paths");
    // An entry that cannot tell refuses the path as surely as one that matches it.
    for (const auto& engine : disabled_)
        if (engine->MatchLine(line) != S_OK)
            WM_THROW_IF_FAILED(kPathRefusedByPolicy, u"Checking disabled search paths");
}

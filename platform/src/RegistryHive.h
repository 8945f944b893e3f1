#pragma once
// One registry hive read from its text file: a tree of keys, each with its values in file order.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/WinTypes.h"

namespace PLATFORM {

struct RegistryValue {
    std::u16string name;
    DWORD type;
    std::u16string text;  // REG_SZ
    DWORD number;         // REG_DWORD
};

struct RegistryKey {
    std::u16string name;
    std::vector<RegistryValue> values;
    std::map<std::u16string, std::unique_ptr<RegistryKey>> children;  // by folded name

    const RegistryKey* FindChild(std::u16string_view name) const;
    const RegistryValue* FindValue(std::u16string_view name) const;
};

struct RegistryHive {
    RegistryKey root;
    FILETIME lastWrite{};
};

// The folded form under which names compare ignoring case.
std::u16string FoldRegistryName(std::u16string_view name);

// Never fails: a missing or unreadable file gives an empty hive; lines that make no sense are skipped.
std::shared_ptr<const RegistryHive> LoadRegistryHive(const std::string& path);
std::shared_ptr<const RegistryHive> ParseRegistryHive(std::string_view content);

// The hive of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER as it stands now.
std::shared_ptr<const RegistryHive> CurrentRegistryHive(HKEY root);

}  // namespace PLATFORM

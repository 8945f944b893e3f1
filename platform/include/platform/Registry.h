#pragma once
// The registry, read-only, from two text hives: HKEY_LOCAL_MACHINE from /etc/wordmill/registry.ini and
// HKEY_CURRENT_USER from $XDG_CONFIG_HOME/wordmill/registry.ini (~/.config when unset). A hive holds
// sections named by key path and lines name=value:
//
//     [Software\Policies\Quarrow\Delvewright]
//     DisabledSearchPaths=^C:\\secret          a REG_SZ; a doubled backslash in a value is one backslash
//     [System\Locale]
//     CodePage=dword:932                       a REG_DWORD, decimal or 0x hexadecimal
//
// Key paths and value names compare ignoring case; lines that make no sense are skipped. A hive is read
// on first use and kept; it is read again only after SetRegistryHiveFiles. Handles may be used from
// any thread; each handle is closed once by its opener.

#include <string>
#include <string_view>

#include "platform/Time.h"
#include "platform/WinTypes.h"

// NOLINTNEXTLINE(bugprone-reserved-identifier): the system's own name, which its callers use.
struct HKEY__;
using HKEY = HKEY__*;
using LSTATUS = LONG;
using REGSAM = DWORD;

// The two roots. Handles of the roots need no closing.
extern HKEY const HKEY_CURRENT_USER;
extern HKEY const HKEY_LOCAL_MACHINE;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM READ_CONTROL = 0x00020000;
inline constexpr REGSAM KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
// The registry is read-only: asking for any right outside these gives ERROR_ACCESS_DENIED.
inline constexpr REGSAM kRegistryReadAccess = KEY_READ | KEY_WOW64_64KEY | KEY_WOW64_32KEY;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

// RegGetValueW's type restrictions and options.
inline constexpr DWORD RRF_RT_REG_NONE = 0x00000001;
inline constexpr DWORD RRF_RT_REG_SZ = 0x00000002;
inline constexpr DWORD RRF_RT_REG_EXPAND_SZ = 0x00000004;
inline constexpr DWORD RRF_RT_REG_BINARY = 0x00000008;
inline constexpr DWORD RRF_RT_REG_DWORD = 0x00000010;
inline constexpr DWORD RRF_RT_REG_MULTI_SZ = 0x00000020;
inline constexpr DWORD RRF_RT_REG_QWORD = 0x00000040;
inline constexpr DWORD RRF_RT_DWORD = RRF_RT_REG_BINARY | RRF_RT_REG_DWORD;
inline constexpr DWORD RRF_RT_ANY = 0x0000FFFF;
inline constexpr DWORD RRF_NOEXPAND = 0x10000000;
inline constexpr DWORD RRF_ZEROONFAILURE = 0x20000000;

inline constexpr DWORD ERROR_UNSUPPORTED_TYPE = 1630;

// Sizes are in bytes for data and in characters for names, as on Windows; a null data pointer asks for
// the size; a short buffer gives ERROR_MORE_DATA with the size needed.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LSTATUS RegGetValueW(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD flags, DWORD* type, void* data,
                     DWORD* dataSize);
LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, DWORD* valueNameLength, DWORD* reserved, DWORD* type,
                      BYTE* data, DWORD* dataSize);
// Subkeys come in order of their names, ignoring case.
LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD* reserved, LPWSTR className,
                      DWORD* classNameLength, FILETIME* lastWriteTime);
LSTATUS RegCloseKey(HKEY key);

// Reads the hives from these POSIX paths from now on (for tests); an empty path stands for a hive
// that does not exist. Open handles keep what they saw.
void SetRegistryHiveFiles(std::string_view machineHive, std::string_view userHive);
// Back to the standard places.
void ResetRegistryHiveFiles();
// A counter that grows whenever the hives are moved, for caches built from registry values.
ULONG GetRegistryGeneration();

// Convenience for the platform layer and the library: a REG_SZ or REG_DWORD value, or false.
bool ReadRegistryString(HKEY root, std::u16string_view keyPath, std::u16string_view valueName, std::u16string* value);
bool ReadRegistryDword(HKEY root, std::u16string_view keyPath, std::u16string_view valueName, DWORD* value);

// The registry's two text hives: values, types, enumeration and what a malformed hive still gives.

#include <gtest/gtest.h>

#include <vector>

#include "PlatformTestSupport.h"
#include "platform/LastError.h"

using platform_test::ScopedHives;

namespace {

constexpr char kMachineHive[] = R"(; comment
[Software\Policies\Quarrow\Delvewright]
DisabledSearchPaths=^C:\\secret
AllowedSearchPaths = C:\data\\x
Limit=dword:0x10
Count=dword:932
[System\Drives]
D=/mnt/data
)";

constexpr char kUserHive[] = R"(
[software\POLICIES\quarrow\delvewright]
Mine=yes
)";

std::u16string QueryString(HKEY key, LPCWSTR name)
{
    DWORD type = REG_NONE, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return u"<none>";
    std::u16string text(size / sizeof(WCHAR), u'\0');
    EXPECT_EQ(RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size),
              static_cast<LSTATUS>(ERROR_SUCCESS));
    text.resize(size / sizeof(WCHAR) - 1);
    return text;
}

TEST(Registry, ReadsValuesOfBothHives)
{
    ScopedHives hives(kMachineHive, kUserHive);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\policies\\Quarrow\\Delvewright", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, u"DisabledSearchPaths"), u"^C:\\secret");  // a doubled backslash is one
    EXPECT_EQ(QueryString(key, u"allowedsearchpaths"), u"C:\\data\\x");   // a single one is itself
    EXPECT_EQ(QueryString(key, u"Mine"), u"<none>");                      // that is the user's
    DWORD value = 0, size = sizeof value, type = REG_NONE;
    EXPECT_EQ(RegQueryValueExW(key, u"Limit", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 16u);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, u"Software\\Policies\\Quarrow\\Delvewright", u"Count", RRF_RT_REG_DWORD,
                           nullptr, &value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 932u);
    std::u16string text;
    EXPECT_TRUE(ReadRegistryString(HKEY_CURRENT_USER, u"Software\\Policies\\Quarrow\\Delvewright", u"Mine", &text));
    EXPECT_EQ(text, u"yes");
}

TEST(Registry, ReportsErrorsAsWindows)
{
    ScopedHives hives(kMachineHive);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Nothing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_SET_VALUE, &key), ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Policies\\Quarrow\\Delvewright", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD size = 4;
    WCHAR small[2];
    EXPECT_EQ(RegQueryValueExW(key, u"DisabledSearchPaths", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof(u"^C:\\secret"));
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    DWORD number = 0;
    size = sizeof number;
    EXPECT_EQ(RegGetValueW(key, nullptr, u"DisabledSearchPaths", RRF_RT_REG_DWORD, nullptr, &number, &size),
              static_cast<LSTATUS>(ERROR_UNSUPPORTED_TYPE));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);  // closed twice
    EXPECT_EQ(RegQueryValueExW(key, u"Limit", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST(Registry, EnumeratesKeysAndValues)
{
    ScopedHives hives("[A\\zeta]\n[A\\Beta\\deep]\n[a\\alpha]\nx=1\n[A]\nsecond=2\nfirst=1\nSECOND=3\n");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"A", 0, KEY_READ, &key), ERROR_SUCCESS);
    std::vector<std::u16string> keys, values;
    WCHAR name[64];
    for (DWORD i = 0;; ++i) {
        DWORD length = 64;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        keys.emplace_back(name, length);
    }
    for (DWORD i = 0;; ++i) {
        DWORD length = 64;
        if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        values.emplace_back(name, length);
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"alpha", u"Beta", u"zeta"}));  // by name, ignoring case
    EXPECT_EQ(values, (std::vector<std::u16string>{u"second", u"first"}));       // in file order, the last wins
    EXPECT_EQ(QueryString(key, u"second"), u"3");
    DWORD length = 2;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(key);
}

TEST(Registry, MalformedHiveIsReadAsFarAsItMakesSense)
{
    const std::string hive = std::string("orphan=1\n[Good]\nok=fine\r\n[Broken\nlost=1\n[]\nnone=1\n") +
                             "[Good]\n=novalue\nnoequals\nbad=dword:12x\nhuge=dword:99999999999\n\xFF\xFE=bytes\n" +
                             std::string("nul=a\0b\n", 8) + "[" + std::string(5000, '\\') + "]\n";
    ScopedHives hives(hive);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Good", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, u"ok"), u"fine");
    for (const LPCWSTR missing : {u"orphan", u"lost", u"none", u"bad", u"huge"})
        EXPECT_EQ(QueryString(key, missing), u"<none>") << std::string(missing, missing + 4);
    EXPECT_EQ(QueryString(key, u"\uFFFD\uFFFD"), u"bytes");
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Broken", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

}  // namespace

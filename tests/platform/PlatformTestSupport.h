#pragma once
// Shared by the platform tests: a temporary folder that goes away with the test, and registry hives
// written by the test and moved into place for its duration.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/CodePage.h"
#include "platform/Registry.h"

namespace platform_test {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wmplatform-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    std::filesystem::path Write(const std::string& name, const std::string& content) const
    {
        auto file = path_ / name;
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

private:
    std::filesystem::path path_;
};

// Moves the hives to files written by the test; empty text stands for no hive. Restores on exit.
class ScopedHives {
public:
    explicit ScopedHives(const std::string& machine = {}, const std::string& user = {})
    {
        const std::string machinePath =
            machine.empty() ? std::string() : folder_.Write("machine.ini", machine).string();
        const std::string userPath = user.empty() ? std::string() : folder_.Write("user.ini", user).string();
        SetRegistryHiveFiles(machinePath, userPath);
    }
    ~ScopedHives() { ResetRegistryHiveFiles(); }
    ScopedHives(const ScopedHives&) = delete;
    ScopedHives& operator=(const ScopedHives&) = delete;

private:
    TempFolder folder_;
};

// Converts through the sizes-first contract, checking that the size asked first is the size written.
inline std::u16string ToWide(UINT codePage, std::string_view bytes, DWORD flags = 0)
{
    const int size = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (size == 0)
        return u"<failed>";
    std::u16string text(static_cast<size_t>(size), u'\0');
    const int written =
        MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    EXPECT_EQ(written, size);
    return text;
}

inline std::string ToNarrow(UINT codePage, std::u16string_view text, BOOL* usedDefault = nullptr,
                            const char* defaultChar = nullptr, DWORD flags = 0)
{
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, defaultChar, usedDefault);
    if (size == 0)
        return "<failed>";
    std::string bytes(static_cast<size_t>(size), '\0');
    const int written =
        WideCharToMultiByte(codePage, flags, text.data(), length, bytes.data(), size, defaultChar, usedDefault);
    EXPECT_EQ(written, size);
    return bytes;
}

}  // namespace platform_test

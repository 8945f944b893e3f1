#pragma once
// Fixtures of the host library tests: a scratch folder of real files, environment variables set for
// the length of a test, and text helpers.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/Paths.h"

namespace hosttest {

inline std::u16string U16(std::string_view ascii)
{
    return {ascii.begin(), ascii.end()};
}
inline std::string Narrow(std::u16string_view ascii)
{
    return {ascii.begin(), ascii.end()};
}

// A fresh folder under the system's temporary folder (or another), removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
    {
        std::string pattern = (parent / "host-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a scratch folder";
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Posix() const { return path_; }
    std::string Posix(std::string_view name) const { return path_ + "/" + std::string(name); }
    std::u16string Windows(std::string_view name) const { return PosixPathToWindows(Posix(name)); }

    void Write(std::string_view name, std::string_view bytes) const
    {
        std::ofstream(Posix(name), std::ios::binary) << bytes;
    }
    std::string Read(std::string_view name) const
    {
        std::ifstream file(Posix(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    bool Exists(std::string_view name) const { return std::filesystem::exists(Posix(name)); }

private:
    std::string path_;
};

// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }

    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace hosttest

#pragma once
// Files written for one test in a folder of its own, named by Windows paths as the library speaks them.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/CString.h"
#include "platform/Paths.h"

class TestFolder {
public:
    TestFolder()
        : folder_(std::filesystem::temp_directory_path() /
                  ("wm-test-" + std::to_string(getpid()) + "-" + std::to_string(next_++)))
    {
        std::filesystem::create_directories(folder_);
    }
    ~TestFolder() { std::filesystem::remove_all(folder_); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // Writes the bytes and returns the file's Windows path.
    CStringW Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return Path(name);
    }
    CStringW Path(const std::string& name) const { return CStringW(PosixPathToWindows((folder_ / name).string())); }
    const std::filesystem::path& Posix() const { return folder_; }
    bool IsEmpty() const { return std::filesystem::is_empty(folder_); }

private:
    static inline int next_ = 0;
    std::filesystem::path folder_;
};

#pragma once
// Fixtures of the path tests: a tree of real folders and files, the search-path policy written into a
// real hive, and a fake portable-device mount folder.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Prefhold.h"
#include "host/HostTestSupport.h"
#include "platform/Paths.h"
#include "platform/PlatformTestSupport.h"

namespace pathtest {

using hosttest::Narrow;
using hosttest::ScopedEnv;
using hosttest::ScratchFolder;
using hosttest::U16;

inline constexpr char16_t kLongPrefix[] = u"\\\\?\\";

// A scratch folder holding the folders and (for names given as files) empty files named.
class CTree {
public:
    CTree(const std::vector<std::string>& folders, const std::vector<std::string>& files = {})
    {
        for (const auto& folder : folders)
            std::filesystem::create_directories(scratch_.Posix(folder));
        for (const auto& file : files)
            scratch_.Write(file, "");
    }
    // The Windows path of the tree, without a final backslash, followed by a backslash and the
    // Windows text given (nothing for none).
    std::u16string Path(const std::string& below = {}) const
    {
        const std::u16string tree = PosixPathToWindows(scratch_.Posix());
        return below.empty() ? tree : tree + u"\\" + U16(below);
    }
    std::u16string LongPath(const std::string& name = {}) const { return kLongPrefix + Path(name); }
    const ScratchFolder& Scratch() const { return scratch_; }

private:
    ScratchFolder scratch_;
};

// The text as a regular expression that matches it literally.
inline std::u16string RegexQuoted(std::u16string_view text)
{
    static constexpr std::u16string_view kSpecials = u"\\^$.[()]|?+*{}";
    std::u16string quoted;
    for (const char16_t ch : text) {
        if (kSpecials.find(ch) != std::u16string_view::npos)
            quoted += u'\\';
        quoted += ch;
    }
    return quoted;
}

// A value as a hive line writes it: every backslash doubled.
inline std::string HiveText(std::u16string_view value)
{
    std::string text;
    for (const char16_t ch : value) {
        if (ch == u'\\')
            text += '\\';
        text += static_cast<char>(ch);
    }
    return text;
}

// The policy section of a hive with the values given.
inline std::string PolicyHive(const std::optional<std::u16string>& allowed,
                              const std::optional<std::u16string>& disabled)
{
    std::u16string root;
    PREFHOLD::GetRegistryPolicyRoot(&root);
    std::string hive = "[" + Narrow(root) + "]\n";
    if (allowed)
        hive += "AllowedSearchPaths=" + HiveText(*allowed) + "\n";
    if (disabled)
        hive += "DisabledSearchPaths=" + HiveText(*disabled) + "\n";
    return hive;
}

// Portable devices mounted under a runtime folder of the test's own; no device until one is added.
class CFakeDevices {
public:
    CFakeDevices() : runtime_("XDG_RUNTIME_DIR", scratch_.Posix())
    {
        std::filesystem::create_directories(scratch_.Posix("gvfs"));
    }
    // The mount folder's POSIX path.
    std::string Add(const std::string& mountName, const std::vector<std::string>& folders = {}) const
    {
        std::string mount = scratch_.Posix("gvfs/" + mountName);
        std::filesystem::create_directories(mount);
        for (const auto& folder : folders)
            std::filesystem::create_directories(std::filesystem::path(mount) / folder);
        return mount;
    }
    void AddFile(const std::string& name) const { scratch_.Write("gvfs/" + name, ""); }

private:
    ScratchFolder scratch_;
    ScopedEnv runtime_;
};

}  // namespace pathtest

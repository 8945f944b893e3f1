/*
 * Lists the MTP devices that the desktop has mounted, by looking at the folder names under gvfs in
 * the user's runtime folder. Names that start with the MTP prefix are collected and sorted, then
 * each becomes a pair of Windows path and readable name, up to the caller's limit.
 */
#include "platform/Devices.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "TextHelpers.h"
#include "platform/Paths.h"

namespace {

inline constexpr char kRuntimeFolderVariable[] = "XDG_RUNTIME_DIR";
inline constexpr char kMountFolder[] = "/gvfs";
inline constexpr std::string_view kMtpMountPrefix = "mtp:host=";
inline constexpr char kEscapeMark = '%';
inline constexpr size_t kEscapeLength = 3;  // %XX
inline constexpr int kHexBase = 16;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// %XX becomes the byte XX; a % without two hexadecimal digits stays as it is.
std::string PercentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The mark and both digits must lie within the text. In "a%20b" the mark is at 1 and 1 + 3
        // <= 5, so a space is written and the loop goes on at "b"; in "a%2" the mark is copied.
        if (text[i] == kEscapeMark && i + kEscapeLength <= text.size()) {
            const int high = PLATFORM::HexDigitValue(text[i + 1]);
            const int low = PLATFORM::HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * kHexBase + low));
                i += kEscapeLength - 1;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Whether the entry is a folder, without following a link and without touching anything else.
bool IsFolderEntry(const std::string& folder, const dirent& entry)
{
    // Some file systems do not report the type with the entry; only then is the extra lstat
    // needed.
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat status;
    return lstat((folder + '/' + entry.d_name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The names of the MTP mounts, in name order.
std::vector<std::string> MtpMountNames(const std::string& mounts)
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> dir(opendir(mounts.c_str()));
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name.size() > kMtpMountPrefix.size() && name.starts_with(kMtpMountPrefix) && IsFolderEntry(mounts, *entry))
            names.emplace_back(name);
    }
    // readdir gives no fixed order; sorting makes the limit on the count cut off the same devices
    // on each call.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

HRESULT GetPortableDevices(std::size_t maxDevices, std::vector<PortableDevice>* devices)
{
    if (!devices)
        return E_POINTER;
    devices->clear();
    const char* runtime = std::getenv(kRuntimeFolderVariable);
    // Without an absolute runtime folder there are no mounts to look at, which is an empty list
    // and not an error.
    if (!runtime || runtime[0] != '/')
        return S_OK;
    const std::string mounts = std::string(runtime) + kMountFolder;
    const std::string mountPrefix = mounts + '/';
    for (const auto& name : MtpMountNames(mounts)) {
        if (devices->size() >= maxDevices)
            break;
        const std::string_view host = std::string_view(name).substr(kMtpMountPrefix.size());
        // The path keeps the name as it is on disk, escapes included; only the readable name is
        // decoded, so "mtp:host=My%20Phone" reads "My Phone".
        devices->push_back({PosixPathToWindows(mountPrefix + name), PLATFORM::Utf8ToUtf16(PercentDecoded(host))});
    }
    return S_OK;
}

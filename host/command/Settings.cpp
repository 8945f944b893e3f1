/*
 * Builds the settings store by gathering all the files into one UTF-16 text, loading that in a
 * single call and writing single values over it. ReadFile yields a file's bytes or a one-line
 * error, and MakeSettings gives up at the first failure.
 */
#include "Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Text.h"
#include "wordmill/OptionKeys.h"

namespace {

// The host's own default: a NEAR without a number allows this many characters between its sides.
constexpr int kDefaultMaxNearDistance = 100;
constexpr size_t kReadBlock = 65536;

// Only a regular file is read: a pipe or device given as a settings file is refused, not waited on.
bool ReadFile(const std::string& path, std::string* bytes, std::string* error)
{
    // O_NONBLOCK lets the open of a pipe without a writer return at once. The type is then checked
    // on the open descriptor, so the file checked is the file read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    int failure = fd < 0 || fstat(fd, &status) != 0 ? errno : 0;
    if (failure == 0 && !S_ISREG(status.st_mode))
        failure = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    char buffer[kReadBlock];
    while (failure == 0) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        // A read interrupted by a signal leaves failure at 0, and the loop tries again.
        if (got < 0 && errno != EINTR)
            failure = errno;
        else if (got > 0)
            bytes->append(buffer, static_cast<size_t>(got));
    }
    if (fd >= 0)
        close(fd);
    if (failure != 0)
        *error = path + ": " + std::strerror(failure);
    return failure == 0;
}

}  // namespace

std::shared_ptr<PREFHOLD::IConfigStore> MakeSettings(const CommandLine& line, std::string* error)
{
    std::shared_ptr<PREFHOLD::IConfigStore> store;
    if (FAILED(PREFHOLD::CreateBlankConfigDataMgr(&store)) || !store) {
        *error = "the settings store cannot be made";
        return nullptr;
    }
    std::u16string text;
    for (const std::string& path : line.configFiles) {
        std::string bytes;
        if (!ReadFile(path, &bytes, error))
            return nullptr;
        text += Widen(bytes);
        // Keeps the last line of a file without a final newline from running into the next file's
        // first line.
        text += u'\n';
    }
    if (!text.empty())
        store->LoadFromString(text);
    // Fills in the default only where the files left the key missing or empty; a --set below still
    // replaces it.
    if (store->GetString(OPTIONS::kSection, OPTIONS::kMaxNearDistance, u"").empty())
        store->SetInt(OPTIONS::kSection, OPTIONS::kMaxNearDistance, kDefaultMaxNearDistance);
    for (const Setting& setting : line.settings) {
        if (!store->SetString(setting.section, setting.key, setting.value)) {
            *error = "--set " + Narrow(setting.section) + "/" + Narrow(setting.key) + ": cannot be stored";
            return nullptr;
        }
    }
    return store;
}

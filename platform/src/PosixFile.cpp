/*
 * Opens a path, checks the opened descriptor and hands it on only if it belongs to a regular file;
 * the reader builds on that and collects the content in chunks. Failures leave the last error set.
 */
#include "PosixFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/LastError.h"

namespace PLATFORM {
namespace {

inline constexpr size_t kReadChunk = size_t{64} * 1024;

// The error is passed in already worked out, since close may change errno.
int Refuse(int fd, DWORD error)
{
    close(fd);
    SetLastError(error);
    return -1;
}

}  // namespace

int OpenRegularPosixFile(const std::string& path, int flags, unsigned mode)
{
    struct stat status;
    return OpenRegularPosixFile(path, flags, mode, &status);
}

int OpenRegularPosixFile(const std::string& path, int flags, unsigned mode, struct stat* status)
{
    int fd;
    // A signal can interrupt open before it has done anything, so it is tried again.
    do
        fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO without a reader or a device without its unit: refused like any other non-file.
        if (errno == ENXIO)
            SetLastError(ERROR_NOT_SUPPORTED);
        else
            SetLastErrorFromErrno(errno);
        return -1;
    }
    // Checks the descriptor, not the path, so the answer holds for the very file opened even if
    // the path is replaced meanwhile.
    if (fstat(fd, status) != 0)
        return Refuse(fd, SetLastErrorFromErrno(errno));
    if (S_ISDIR(status->st_mode))
        return Refuse(fd, ERROR_ACCESS_DENIED);
    if (!S_ISREG(status->st_mode))
        return Refuse(fd, ERROR_NOT_SUPPORTED);
    // O_NONBLOCK has no effect on a regular file: the descriptor keeps it, which saves two calls.
    return fd;
}

bool ReadPosixFile(const std::string& path, size_t limit, std::string* content)
{
    const int fd = OpenRegularPosixFile(path, O_RDONLY, 0);
    if (fd < 0)
        return false;
    content->clear();
    bool ok = true;
    // A longer file is cut at limit and still counts as success.
    while (content->size() < limit) {
        const size_t before = content->size();
        content->resize(before + std::min(kReadChunk, limit - before));
        const ssize_t got = read(fd, content->data() + before, content->size() - before);
        if (got < 0 && errno == EINTR) {
            content->resize(before);
            continue;
        }
        if (got <= 0) {
            // Takes back the part of the chunk that was not filled; after an error, content keeps
            // what was read before it.
            content->resize(before);
            if (got < 0) {
                SetLastErrorFromErrno(errno);
                ok = false;
            }
            break;
        }
        content->resize(before + static_cast<size_t>(got));
    }
    close(fd);
    return ok;
}

}  // namespace PLATFORM

#pragma once
// Opening POSIX paths without ever waiting on a FIFO or a device: the shared first step of every file
// the platform layer reads or writes.

#include <sys/stat.h>

#include <string>

#include "platform/WinTypes.h"

namespace PLATFORM {

// Opens a regular file with the open flags given (O_NONBLOCK, O_NOCTTY and O_CLOEXEC are added; the
// first keeps a FIFO from being waited on and does nothing to a regular file). Returns the descriptor, or -1 with
// the last error set: ERROR_ACCESS_DENIED for a folder, ERROR_NOT_SUPPORTED for anything else that is
// not a regular file.
int OpenRegularPosixFile(const std::string& path, int flags, unsigned mode);
// The same, with the status read to check it in *status.
int OpenRegularPosixFile(const std::string& path, int flags, unsigned mode, struct stat* status);

// Reads a whole regular file, up to limit bytes; false with the last error set.
bool ReadPosixFile(const std::string& path, size_t limit, std::string* content);

}  // namespace PLATFORM

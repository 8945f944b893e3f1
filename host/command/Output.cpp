#include "Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char kErrorPrefix[] = "wordmill: ";

}  // namespace

COutput::COutput(const CFormat& format, std::atomic<bool>& stop) : format_(format), stop_(stop) {}

int COutput::WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

bool COutput::Write(const std::string& block)
{
    if (block.empty())
        return true;
    std::lock_guard lock(outMutex_);
    if (closed_)
        return false;
    const std::string separator = written_ ? format_.GroupSeparator() : std::string();
    int failure = WriteAll(STDOUT_FILENO, separator);
    if (failure == 0)
        failure = WriteAll(STDOUT_FILENO, block);
    if (failure == 0) {
        written_ = true;
        return true;
    }
    closed_ = true;
    stop_ = true;
    // A reader that went away ends the search quietly; anything else is an error.
    if (failure != EPIPE) {
        failed_ = true;
        Error(std::string("standard output: ") + std::strerror(failure));
    }
    return false;
}

bool COutput::Failed()
{
    std::lock_guard lock(outMutex_);
    return failed_;
}

void WriteError(std::string_view message)
{
    static std::mutex errorMutex;
    std::string line = kErrorPrefix;
    line += message;
    line += '\n';
    std::lock_guard lock(errorMutex);
    COutput::WriteAll(STDERR_FILENO, line);
}

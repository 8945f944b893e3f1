#include "Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char kErrorPrefix[] = "wordmill: ";
// Gathered output is written once it reaches this size: few system calls, little memory.
constexpr size_t kWriteThreshold = 256 * 1024;

}  // namespace

COutput::COutput(const CFormat& format, std::atomic<bool>& stop)
    : format_(format), stop_(stop), immediate_(isatty(STDOUT_FILENO) == 1)
{
}

COutput::~COutput()
{
    Flush();
}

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
    if (written_)
        pending_ += format_.GroupSeparator();
    pending_ += block;
    written_ = true;
    return (!immediate_ && pending_.size() < kWriteThreshold) || WritePending();
}

bool COutput::Flush()
{
    std::lock_guard lock(outMutex_);
    return !closed_ && WritePending();
}

bool COutput::WritePending()
{
    const int failure = WriteAll(STDOUT_FILENO, pending_);
    pending_.clear();
    if (failure == 0)
        return true;
    closed_ = true;
    stop_ = true;
    // A reader that went away ends the search quietly; anything else is an error.
    if (failure != EPIPE) {
        failed_ = true;
        WriteError(std::string("standard output: ") + std::strerror(failure));
    }
    return false;
}

void COutput::Error(std::string_view message)
{
    // The lines gathered before an error come before it, as they would on a terminal.
    {
        std::lock_guard lock(outMutex_);
        if (!closed_ && !pending_.empty())
            WritePending();
    }
    WriteError(message);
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

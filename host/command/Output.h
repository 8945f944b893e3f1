#pragma once
// Where the command writes: the found lines to standard output, one file's lines in one piece so
// that they stay together whatever the threads do, and errors to standard error, one plain line each.
// Any thread may call.

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "Format.h"

// "wordmill: " and the message, on a line of its own on standard error.
void WriteError(std::string_view message);

class COutput final {
public:
    // stop is set once standard output is closed.
    COutput(const CFormat& format, std::atomic<bool>& stop);

    // Writes one file's lines, after a group separator when groups are separated and something was
    // written before. False once standard output is closed: the rest is dropped quietly.
    bool Write(const std::string& block);
    void Error(std::string_view message) { WriteError(message); }
    // Standard output failed for another reason than a reader that went away.
    bool Failed();

    // 0, or the error of the write.
    static int WriteAll(int fd, std::string_view bytes);

private:
    const CFormat& format_;
    std::atomic<bool>& stop_;
    std::mutex outMutex_;
    bool written_ = false;
    bool closed_ = false;
    bool failed_ = false;
};

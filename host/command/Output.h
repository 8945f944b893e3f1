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
    // stop is set once standard output is closed. Output to a terminal is written at once; to a file
    // or a pipe it is gathered into large writes, and Flush writes the rest.
    COutput(const CFormat& format, std::atomic<bool>& stop);
    // Writes what is left; a failure then is reported as Flush reports it.
    ~COutput();
    COutput(const COutput&) = delete;
    COutput& operator=(const COutput&) = delete;

    // Takes one file's lines, after a group separator when groups are separated and something was
    // taken before. False once standard output is closed: the rest is dropped quietly.
    bool Write(const std::string& block);
    // Writes whatever was gathered; false once standard output is closed.
    bool Flush();
    // The message on standard error, after the lines gathered so far.
    void Error(std::string_view message);
    // Standard output failed for another reason than a reader that went away.
    bool Failed();

    // 0, or the error of the write.
    static int WriteAll(int fd, std::string_view bytes);

private:
    // The caller holds outMutex_.
    bool WritePending();

    const CFormat& format_;
    std::atomic<bool>& stop_;
    const bool immediate_;
    std::mutex outMutex_;
    std::string pending_;
    bool written_ = false;
    bool closed_ = false;
    bool failed_ = false;
};

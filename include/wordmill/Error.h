#pragma once
// The one exception that carries a failure inside the library, and the calls that raise it.
// Thrown by value, caught by reference; it never crosses an export (boundaries turn it into an HRESULT).
// Everything here is inline, so that a host may make, raise and read the exception too, except Format:
// the technical message is the library's, and a host's log receives it already finished.
//
// Threads: an exception belongs to the thread that throws and catches it; any thread may call the
// functions, which read that thread's last error.

#include <string>

#include "platform/LastError.h"
#include "platform/WinTypes.h"

inline constexpr int kNoSourceLine = -1;

class CCP_Exception {
public:
    // Every field as given; a null context counts as empty.
    CCP_Exception(HRESULT hr, const WCHAR* context, DWORD lastError, bool complete, int line)
        : hr_(hr), context_(context ? context : u""), lastError_(lastError), complete_(complete), line_(line)
    {
    }
    // context = text, not complete, no line; the last error is read after the text is copied.
    CCP_Exception(HRESULT hr, const std::u16string& text)
        : hr_(hr), context_(text), lastError_(GetLastError()), complete_(false), line_(kNoSourceLine)
    {
    }

    HRESULT GetHResult() const { return hr_; }
    const std::u16string& GetContext() const { return context_; }
    DWORD GetLastErrorCode() const { return lastError_; }
    bool IsComplete() const { return complete_; }
    int GetLine() const { return line_; }

    // The technical message: the context, " failed", the codes and the source line.
    std::u16string Format() const;

private:
    HRESULT hr_;
    std::u16string context_;
    DWORD lastError_;
    bool complete_;
    int line_;
};

// Throws CCP_Exception (hr, context, GetLastError(), not complete, line) when hr is negative.
inline void ThrowIfFailed(HRESULT hr, const WCHAR* context, int line)
{
    if (FAILED(hr))
        throw CCP_Exception(hr, context, GetLastError(), false, line);
}

// Throws CCP_Exception (hr, message, GetLastError(), complete, no line) when hr is negative.
inline void ThrowIfFailedLastError(HRESULT hr, const WCHAR* message)
{
    if (FAILED(hr))
        throw CCP_Exception(hr, message, GetLastError(), true, kNoSourceLine);
}

// ThrowIfFailed with the caller's source line.
#define WM_THROW_IF_FAILED(hr, context) ::ThrowIfFailed((hr), (context), __LINE__)

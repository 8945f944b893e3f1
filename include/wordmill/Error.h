#pragma once
// The one exception that carries a failure inside the library, and the calls that raise it.
// Thrown by value, caught by reference; it never crosses an export (boundaries turn it into an HRESULT).

#include <string>

#include "platform/WinTypes.h"

class CCP_Exception {
public:
    // Every field as given; a null context counts as empty.
    CCP_Exception(HRESULT hr, const WCHAR* context, DWORD lastError, bool complete, int line);
    // context = text, not complete, no line; the last error is read after the text is copied.
    CCP_Exception(HRESULT hr, const std::u16string& text);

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

inline constexpr int kNoSourceLine = -1;

// Throws CCP_Exception (hr, context, GetLastError(), not complete, line) when hr is negative.
void ThrowIfFailed(HRESULT hr, const WCHAR* context, int line);
// Throws CCP_Exception (hr, message, GetLastError(), complete, no line) when hr is negative.
void ThrowIfFailedLastError(HRESULT hr, const WCHAR* message);

// ThrowIfFailed with the caller's source line.
#define WM_THROW_IF_FAILED(hr, context) ::ThrowIfFailed((hr), (context), __LINE__)

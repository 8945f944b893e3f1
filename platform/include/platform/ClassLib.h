#pragma once
// The class library's exceptions as the library's boundaries meet them. They are thrown by value and
// caught by reference as CException; each writes its own message into a caller's buffer.
// Threads: an exception object belongs to the thread that caught it.

#include "platform/WinTypes.h"

class CException {
public:
    virtual ~CException() = default;
    // Writes the message, cut to fit and always terminated, into a buffer of maxLength units. FALSE,
    // with an empty buffer, when the exception has no message. helpContext (may be null) receives 0.
    virtual BOOL GetErrorMessage(WCHAR* buffer, UINT maxLength, UINT* helpContext = nullptr) const = 0;
};

class CMemoryException final : public CException {
public:
    BOOL GetErrorMessage(WCHAR* buffer, UINT maxLength, UINT* helpContext = nullptr) const override;
};

// A failure reported as an HRESULT; the message is the system's text for it, when there is one.
class COleException final : public CException {
public:
    explicit COleException(HRESULT sc) : m_sc(sc) {}
    BOOL GetErrorMessage(WCHAR* buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

    HRESULT m_sc;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowOleException(HRESULT sc);

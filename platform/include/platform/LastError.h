#pragma once
// The calling thread's last Windows error, as GetLastError and SetLastError keep it.

#include <string>

#include "platform/WinTypes.h"

DWORD GetLastError();
void SetLastError(DWORD error);

// Sets the last error from an errno value and returns the Windows code it became.
DWORD SetLastErrorFromErrno(int error);

// The system's text for a Windows error code, without trailing line breaks; empty when there is none.
std::u16string GetSystemErrorText(DWORD error);

#pragma once
// Modules: the running program and, later, the libraries it loads.

#include "platform/WinTypes.h"

// NOLINTNEXTLINE(bugprone-reserved-identifier): the system's own name, which its callers use.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

// The module's path as a Windows path; a null module is the running program. Returns the length
// without the terminator; a short buffer receives as much as fits, terminated, and the call returns
// size with ERROR_INSUFFICIENT_BUFFER. 0 with the last error set on failure.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

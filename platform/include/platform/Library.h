#pragma once
// Loading code: modules of the application folder (the folder of the running program) and their
// exported functions. A module is named as on Windows: "X.dll" names the shared object "X.so" in that
// folder, found exactly or else ignoring case. Nothing outside the application folder is ever
// loaded, whatever the name or path says, and a module once loaded stays loaded until the process
// ends, so that no pointer into it can outlive its code.
//
// Threads: every function may be called from any thread; the handles may be shared freely.

#include "platform/Module.h"
#include "platform/WinTypes.h"

// Any exported function; cast it to its own type before calling.
using FARPROC = void (*)();

// The only search that LoadLibraryExW offers: the application folder.
inline constexpr DWORD LOAD_LIBRARY_SEARCH_APPLICATION_DIR = 0x200;

inline constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;

// The module that fileName names: a bare file name, taken in the application folder, or a path whose
// folder is the application folder. file must be null; flags other than
// LOAD_LIBRARY_SEARCH_APPLICATION_DIR are refused. Null with the last error set: ERROR_ACCESS_DENIED
// for a module outside the application folder, ERROR_MOD_NOT_FOUND for one that is not there,
// ERROR_BAD_EXE_FORMAT for a file that is no loadable module, ERROR_INVALID_PARAMETER for the rest.
// Loading the same module again gives the same handle.
HMODULE LoadLibraryExW(LPCWSTR fileName, void* file, DWORD flags);

// The exported function of that name; null with ERROR_PROC_NOT_FOUND (ERROR_INVALID_HANDLE for a
// null module).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

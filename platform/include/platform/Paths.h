#pragma once
// Windows paths on Linux. "C:" is "/"; further drives and shares come from the registry's
// System\Drives and System\Shares. Both slashes and the \\?\ forms are understood; a path without a
// drive is taken against C: and the working folder. Every POSIX name survives the round trip:
// bytes that are not UTF-8 and the characters \ : * have escapes of their own in the Windows form.

#include <string>
#include <string_view>

#include "platform/WinTypes.h"

inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

// The POSIX path of a Windows path; false with the last error set when it names no place here.
bool WindowsPathToPosix(std::u16string_view windowsPath, std::string* posixPath);
// The POSIX path with every name as given, none looked up ignoring case: what WindowsPathToPosix gives
// whenever that path exists. For a caller that tries the path first and resolves it only when missing.
bool WindowsPathToExactPosix(std::u16string_view windowsPath, std::string* posixPath);
// The Windows path of an absolute POSIX path (under C: unless a drive or share maps it).
std::u16string PosixPathToWindows(std::string_view posixPath);

// The full Windows path: drive added, "." and ".." resolved, slashes made backslashes.
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);
DWORD GetFileAttributesW(LPCWSTR fileName);

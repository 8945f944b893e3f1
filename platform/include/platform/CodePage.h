#pragma once
// Code-page conversion with the Windows calls' contract: sizes first when the buffer is absent,
// 0 with the last error set on failure. ICU converts; there is no best fit.

#include "platform/WinTypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_UTF16LE = 1200;
inline constexpr UINT CP_UTF16BE = 1201;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;

// The ANSI code page: 1252 unless the registry's System\Locale CodePage says otherwise.
UINT GetACP();
BOOL IsValidCodePage(UINT codePage);
// Whether the byte opens a two-byte character in the code page (0 = the ANSI page).
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, WCHAR* out, int outLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* text, int length, char* out, int outLength,
                        const char* defaultChar, BOOL* usedDefault);

#pragma once
// Code-page conversion with the Windows calls' contract: sizes first when the buffer is absent,
// 0 with the last error set on failure. ICU converts; there is no best fit.

#include "platform/WinTypes.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_UTF16LE = 1200;
inline constexpr UINT CP_UTF16BE = 1201;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_PRECOMPOSED = 0x1;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
// Accepted and always in force: a character that the page lacks becomes the default character.
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;
// UTF-8 only: a lone surrogate fails the call instead of becoming U+FFFD.
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x80;

inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;
inline constexpr DWORD ERROR_ARITHMETIC_OVERFLOW = 534;

// The ANSI code page: 1252 unless the registry's System\Locale CodePage says otherwise.
UINT GetACP();
// The OEM code page that goes with the ANSI page (437 for the Western pages).
UINT GetOEMCP();
BOOL IsValidCodePage(UINT codePage);
// Whether the byte opens a two-byte character in the code page (0 = the ANSI page).
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);

// Lengths of -1 stand for a NUL-terminated text, whose terminator is converted too. A null or empty
// output asks for the size. Invalid bytes become U+FFFD (U+30FB in code page 932) unless
// MB_ERR_INVALID_CHARS makes them fail with ERROR_NO_UNICODE_TRANSLATION. A character that the page
// lacks becomes defaultChar (or '?'), once for each UTF-16 unit, and sets *usedDefault; for CP_UTF8
// both must be null. A short output fails with ERROR_INSUFFICIENT_BUFFER.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, WCHAR* out, int outLength);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* text, int length, char* out, int outLength,
                        const char* defaultChar, BOOL* usedDefault);

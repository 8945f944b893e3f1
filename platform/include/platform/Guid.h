#pragma once
// GUIDs with the Windows memory layout (Data1 to Data3 little-endian, Data4 as bytes) and their
// registry text form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}. All functions may be called from any thread.

#include <bit>

#include "platform/WinTypes.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16 && std::endian::native == std::endian::little,
              "GUID bytes must lie in memory as on Windows");

using CLSID = GUID;
using IID = GUID;
using REFGUID = const GUID&;
using REFCLSID = const CLSID&;
using REFIID = const IID&;

inline constexpr GUID GUID_NULL = {};

// The text form is 38 characters; with its terminator 39.
inline constexpr int kGuidTextLength = 38;
inline constexpr int kGuidTextBufferLength = kGuidTextLength + 1;

inline constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3);

// A random GUID (version 4) from the system's random source.
HRESULT CoCreateGuid(GUID* guid);

// Writes the text form with upper-case digits and its terminator; returns the characters written with
// the terminator, or 0 when the buffer is null or shorter than kGuidTextBufferLength.
int StringFromGUID2(REFGUID guid, LPWSTR text, int length);

// Reads the text form (either case of digits, braces required). CO_E_CLASSSTRING for anything else,
// E_INVALIDARG for a null pointer; the GUID is then GUID_NULL.
HRESULT CLSIDFromString(LPCWSTR text, CLSID* clsid);

bool IsEqualGUID(REFGUID a, REFGUID b);
inline bool operator==(REFGUID a, REFGUID b)
{
    return IsEqualGUID(a, b);
}

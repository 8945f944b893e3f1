#pragma once
// Conversion between narrow text of a code page and wide (UTF-16) text.
//
// Narrow text always travels with its code page: 0 is the ANSI code page, 65001 UTF-8. No best fit:
// a character the code page lacks becomes its default character.
//
// The four functions that return an HRESULT are boundaries: they catch every failure, report it to
// the host's log and return its code (E_FAIL when narrow text cannot be read, kMissingInput when
// wide text cannot be written). A length of 0 or less converts nothing: the output is emptied and the
// result is S_OK; -1 does not stand for a NUL-terminated text. On failure a standard-string output
// is left as it was; a CString output is left as it was when sizing failed and emptied when the
// conversion itself failed.
//
// Threads: every function may be called from any thread; none keeps state. The caller owns every
// buffer and output.

#include <string>

#include "Wordmill/frame/ErrorCodes.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// The byte that WideToNarrowExpression puts in place of a character the ANSI code page lacks.
inline constexpr char kExpressionDefaultChar = '\x05';

// Narrow text of the code page to wide text in out.
HRESULT MultiByteToCString(int codePage, const char* text, int length, CStringW* out);
// As MultiByteToCString, into a standard string.
HRESULT MultiByteToWString(int codePage, const char* text, int length, std::u16string* out);
// Wide text to narrow text of the code page in out; the code page's own default character replaces
// what it cannot represent.
HRESULT WideToMultiByte(int codePage, const WCHAR* text, int length, CStringA* out);
// Wide text to narrow text of the code page in out; defaultChar (a narrow C string, or null for the
// code page's own) replaces what the code page cannot represent, and *usedDefault (when not null)
// tells whether that happened. A UTF-8 page represents everything: there defaultChar is not used.
HRESULT WStringToMultiByte(int codePage, const WCHAR* text, int length, std::string* out,
                           const char* defaultChar = nullptr, BOOL* usedDefault = nullptr);

// Throwing form for code inside the library: the wide text, or CCP_Exception; logs nothing.
CStringW MultiByteToCString(int codePage, const CStringA& text);

// The wide text, or the empty text when MultiByteToCString fails (after logging).
CStringW MultiByteToCStringNoThrow(int codePage, const CStringA& text);
// The narrow text, or the empty text when WideToMultiByte fails (after logging).
CStringA WideToMultiByteNoThrow(int codePage, const CStringW& text);
// The text in the ANSI code page; empty on failure.
CStringA WideToMultiByte(const CStringW& text);
// Text of the ANSI code page to wide text; empty on failure.
CStringW AnsiToCString(const CStringA& text);
// UTF-8 to wide text; malformed sequences become U+FFFD. Empty on failure.
std::u16string Utf8ToWString(const std::string& text);
// A search term in the ANSI code page, kExpressionDefaultChar standing for each character the page
// lacks (*usedDefault, when not null, tells whether there was one); empty on failure.
std::string WideToNarrowExpression(const std::u16string& text, BOOL* usedDefault);

// The text up to (not including) its first NUL character; all of it when it holds none.
std::u16string CopyUpToNul(const std::u16string& text);

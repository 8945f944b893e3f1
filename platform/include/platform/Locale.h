#pragma once
// The C runtime's locale objects, as a small handle over the library's case and class tables
// (CharClass.h). Nothing here reads or changes the C library's own locale. A handle is immutable: any
// thread may use it; the one who made it frees it, once, after every user is done. A null handle
// stands for the default tables and the ANSI code page.

#include <clocale>

#include "platform/CharClass.h"
#include "platform/WinTypes.h"

using errno_t = int;

// NOLINTBEGIN(bugprone-reserved-identifier): the C runtime's own names, which its callers use.
struct _locale_tstruct {
    const WORD* wideTypes;  // kWideTableSize entries
    const WCHAR* wideLower;
    const WCHAR* wideUpper;
    const NarrowCharTables* narrow;  // the ANSI code page when the handle was made
};
using _locale_t = _locale_tstruct*;

// Category LC_ALL (or any single category) and the name "" (the user's default) give a handle; other
// names give null, as for a locale that is not installed.
_locale_t _create_locale(int category, const char* name);
void _free_locale(_locale_t locale);

// The narrow character table of the handle: kNarrowTableSize entries of class bits.
const WORD* _locale_pctype(_locale_t locale);

WCHAR _towlower_l(WCHAR ch, _locale_t locale);
WCHAR _towupper_l(WCHAR ch, _locale_t locale);
// A byte value (0..255; a negative char value is taken as its byte); other values come back unchanged.
int _tolower_l(int ch, _locale_t locale);
int _toupper_l(int ch, _locale_t locale);

int _iswalnum_l(WCHAR ch, _locale_t locale);
int _iswalpha_l(WCHAR ch, _locale_t locale);
int _iswdigit_l(WCHAR ch, _locale_t locale);
int _iswspace_l(WCHAR ch, _locale_t locale);
int _iswpunct_l(WCHAR ch, _locale_t locale);
int _iswupper_l(WCHAR ch, _locale_t locale);
int _iswlower_l(WCHAR ch, _locale_t locale);
int _isalnum_l(int ch, _locale_t locale);
int _isalpha_l(int ch, _locale_t locale);
int _isdigit_l(int ch, _locale_t locale);
int _isspace_l(int ch, _locale_t locale);
int _ispunct_l(int ch, _locale_t locale);
int _isupper_l(int ch, _locale_t locale);
int _islower_l(int ch, _locale_t locale);

// Fold a NUL-terminated text in place within a buffer of size units. 0 on success; EINVAL for a null
// text or a text without its NUL inside the buffer (the text is then emptied when size allows).
// The narrow forms step over two-byte characters of the handle's code page whole.
errno_t _wcslwr_s_l(WCHAR* text, size_t size, _locale_t locale);
errno_t _wcsupr_s_l(WCHAR* text, size_t size, _locale_t locale);
errno_t _strlwr_s_l(char* text, size_t size, _locale_t locale);
errno_t _strupr_s_l(char* text, size_t size, _locale_t locale);
// NOLINTEND(bugprone-reserved-identifier)

#include "platform/Locale.h"

#include <cerrno>
#include <cstring>

namespace {

inline constexpr int kEof = -1;
inline constexpr int kSignedCharMin = -128;
inline constexpr int kByteMax = 0xFF;

bool IsCategory(int category)
{
    return category == LC_ALL || category == LC_COLLATE || category == LC_CTYPE || category == LC_MONETARY ||
           category == LC_NUMERIC || category == LC_TIME;
}

_locale_tstruct MakeTables()
{
    return {GetCharTypeTableW(), GetLowerCaseTableW(), GetUpperCaseTableW(), GetNarrowCharTables(0)};
}

// The tables of a handle; a null handle stands for the present default.
_locale_tstruct Tables(_locale_t locale)
{
    return locale ? *locale : MakeTables();
}

// The byte of a narrow character value, or -1 when the value is none.
int ByteOf(int ch)
{
    if (ch >= 0 && ch <= kByteMax)
        return ch;
    if (ch >= kSignedCharMin && ch < 0 && ch != kEof)
        return ch & kByteMax;
    return -1;
}

int NarrowTest(int ch, _locale_t locale, WORD mask)
{
    const int byte = ByteOf(ch);
    return byte >= 0 && (Tables(locale).narrow->types[byte] & mask) ? 1 : 0;
}

int WideTest(WCHAR ch, _locale_t locale, WORD mask)
{
    const WORD* types = locale ? locale->wideTypes : GetCharTypeTableW();
    return (types[ch] & mask) ? 1 : 0;
}

int NarrowMap(int ch, const BYTE* table)
{
    const int byte = ByteOf(ch);
    return byte >= 0 ? table[byte] : ch;
}

template <typename Char, typename Fold>
errno_t FoldTerminated(Char* text, size_t size, Fold fold)
{
    if (!text || size == 0)
        return EINVAL;
    size_t length = 0;
    while (length < size && text[length])
        ++length;
    if (length == size) {
        text[0] = 0;
        return EINVAL;
    }
    fold(text, length);
    return 0;
}

void FoldNarrow(char* text, size_t length, const NarrowCharTables& tables, const BYTE* table)
{
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<BYTE>(text[i]);
        if (tables.leadByte[byte])
            ++i;  // a two-byte character stays as it is
        else
            text[i] = static_cast<char>(table[byte]);
    }
}

}  // namespace

_locale_t _create_locale(int category, const char* name)
{
    if (!IsCategory(category) || !name || name[0] != '\0')
        return nullptr;
    return new _locale_tstruct(MakeTables());
}

void _free_locale(_locale_t locale)
{
    delete locale;
}

const WORD* _locale_pctype(_locale_t locale)
{
    return Tables(locale).narrow->types;
}

WCHAR _towlower_l(WCHAR ch, _locale_t locale)
{
    return (locale ? locale->wideLower : GetLowerCaseTableW())[ch];
}
WCHAR _towupper_l(WCHAR ch, _locale_t locale)
{
    return (locale ? locale->wideUpper : GetUpperCaseTableW())[ch];
}
int _tolower_l(int ch, _locale_t locale)
{
    return NarrowMap(ch, Tables(locale).narrow->lower);
}
int _toupper_l(int ch, _locale_t locale)
{
    return NarrowMap(ch, Tables(locale).narrow->upper);
}

int _iswalnum_l(WCHAR ch, _locale_t locale)
{
    return WideTest(ch, locale, C1_ALNUM);
}
int _iswalpha_l(WCHAR ch, _locale_t locale)
{
    return WideTest(ch, locale, C1_ALPHA);
}
int _iswdigit_l(WCHAR ch, _locale_t locale)
{
    return WideTest(ch, locale, C1_DIGIT);
}
int _iswspace_l(WCHAR ch, _locale_t locale)
{
    return WideTest(ch, locale, C1_SPACE);
}
int _iswpunct_l(WCHAR ch, _locale_t locale)
{
    return WideTest(ch, locale, C1_PUNCT);
}
int _iswupper_l(WCHAR ch, _locale_t locale)
{
    return WideTest(ch, locale, C1_UPPER);
}
int _iswlower_l(WCHAR ch, _locale_t locale)
{
    return WideTest(ch, locale, C1_LOWER);
}
int _isalnum_l(int ch, _locale_t locale)
{
    return NarrowTest(ch, locale, C1_ALNUM);
}
int _isalpha_l(int ch, _locale_t locale)
{
    return NarrowTest(ch, locale, C1_ALPHA);
}
int _isdigit_l(int ch, _locale_t locale)
{
    return NarrowTest(ch, locale, C1_DIGIT);
}
int _isspace_l(int ch, _locale_t locale)
{
    return NarrowTest(ch, locale, C1_SPACE);
}
int _ispunct_l(int ch, _locale_t locale)
{
    return NarrowTest(ch, locale, C1_PUNCT);
}
int _isupper_l(int ch, _locale_t locale)
{
    return NarrowTest(ch, locale, C1_UPPER);
}
int _islower_l(int ch, _locale_t locale)
{
    return NarrowTest(ch, locale, C1_LOWER);
}

errno_t _wcslwr_s_l(WCHAR* text, size_t size, _locale_t locale)
{
    const WCHAR* lower = Tables(locale).wideLower;
    return FoldTerminated(text, size, [lower](WCHAR* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            p[i] = lower[p[i]];
    });
}

errno_t _wcsupr_s_l(WCHAR* text, size_t size, _locale_t locale)
{
    const WCHAR* upper = Tables(locale).wideUpper;
    return FoldTerminated(text, size, [upper](WCHAR* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            p[i] = upper[p[i]];
    });
}

errno_t _strlwr_s_l(char* text, size_t size, _locale_t locale)
{
    const NarrowCharTables& tables = *Tables(locale).narrow;
    return FoldTerminated(text, size, [&tables](char* p, size_t n) { FoldNarrow(p, n, tables, tables.lower); });
}

errno_t _strupr_s_l(char* text, size_t size, _locale_t locale)
{
    const NarrowCharTables& tables = *Tables(locale).narrow;
    return FoldTerminated(text, size, [&tables](char* p, size_t n) { FoldNarrow(p, n, tables, tables.upper); });
}

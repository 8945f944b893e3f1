#include "Wordmill/booleanexpression/CharFunc.h"

#include <string>

#include "Wordmill/frame/Globals.h"
#include "common/CharConv.h"
#include "platform/CharClass.h"
#include "platform/Locale.h"
#include "wordmill/Error.h"
#include "wordmill/SearchLine.h"

namespace BOOLEANEXPRESSION {

char CCharFuncA::ToLower(char ch)
{
    return static_cast<char>(_tolower_l(static_cast<unsigned char>(ch), GetNarrowLocale()));
}

bool CCharFuncA::IsWordChar(char ch)
{
    const auto byte = static_cast<unsigned char>(ch);
    return ch == '_' || (_locale_pctype(GetNarrowLocale())[byte] & C1_ALNUM) != 0;
}

// The platform's fold steps over two-byte characters of a multi-byte ANSI page: a trail byte that
// looks like a capital is no letter of its own, and folding it would name another character.
void CCharFuncA::MakeLower(CStringA& text)
{
    std::string& units = text.str();
    CharLowerBuffA(units.data(), static_cast<DWORD>(units.size()));
}

CStringW CCharFuncA::ToWide(const CStringA& text)
{
    return MultiByteToCString(CStringX::kAnsiCodePage, text);
}

CStringA CCharFuncA::FromWide(const CStringW& text, bool* lost)
{
    BOOL usedDefault = FALSE;
    std::string narrow;
    if (!text.IsEmpty())
        ThrowIfFailed(WStringToMultiByte(CStringX::kAnsiCodePage, text.GetString(), text.GetLength(), &narrow, nullptr,
                                         &usedDefault),
                      u"Converting text to the ANSI code page", __LINE__);
    if (lost)
        *lost = usedDefault != FALSE;
    return CStringA(std::move(narrow));
}

WCHAR CCharFuncW::ToLower(WCHAR ch)
{
    return _towlower_l(ch, GetWideLocale());
}

bool CCharFuncW::IsWordChar(WCHAR ch)
{
    return ch == u'_' || _iswalnum_l(ch, GetWideLocale()) != 0;
}

// Every line passes here: the locale's table is looked up once per text. The platform's fold of its
// own table, which takes the near scripts many units at a time, gives what _towlower_l would give.
void CCharFuncW::CopyLower(const CStringW& text, CStringW& out)
{
    const std::u16string& source = text.str();
    std::u16string& units = out.str();
    // Every unit is written below: only the size is set here.
    units.resize(source.size());
    const _locale_t locale = GetWideLocale();
    const WCHAR* const lower = locale ? locale->wideLower : GetLowerCaseTableW();
    if (lower == GetLowerCaseTableW()) {
        CopyLowerCaseW(source.data(), source.size(), units.data());
        return;
    }
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = lower[source[i]];
}

void CCharFuncW::MakeLower(CStringW& text)
{
    CopyLower(text, text);
}

}  // namespace BOOLEANEXPRESSION

#include "common/CharConv.h"

#include "Wordmill/frame/Boundary.h"
#include "platform/CodePage.h"
#include "wordmill/Error.h"

namespace {

// The platform's calls take the code page unsigned; 0 stays the ANSI code page.
UINT ToCodePage(int codePage)
{
    return static_cast<UINT>(codePage);
}

// Converts into *out, which holds the wide text afterwards or is left in an unspecified state when
// this throws. A narrow text of n bytes never gives more than n UTF-16 units, so one call into a
// buffer of n units is tried first; only when the platform disagrees are the two steps taken that
// name the step that failed.
template <typename WideString>
void ConvertNarrow(int codePage, const char* text, int length, WideString* out)
{
    out->resize(static_cast<size_t>(length));
    const int written = MultiByteToWideChar(ToCodePage(codePage), 0, text, length, out->data(), length);
    if (written > 0) {
        out->resize(static_cast<size_t>(written));
        return;
    }
    const int size = MultiByteToWideChar(ToCodePage(codePage), 0, text, length, nullptr, 0);
    if (size == 0)
        WM_THROW_IF_FAILED(E_FAIL, u"Calculating multi-byte length");
    out->resize(static_cast<size_t>(size));
    if (MultiByteToWideChar(ToCodePage(codePage), 0, text, length, out->data(), size) == 0)
        WM_THROW_IF_FAILED(E_FAIL, u"Converting multi-byte to wide");
}

// UTF-8 has no default character to report (the platform refuses one): every character has bytes.
bool IsUtf8Page(int codePage)
{
    return ToCodePage(codePage) == CP_UTF8 || (ToCodePage(codePage) == CP_ACP && GetACP() == CP_UTF8);
}

template <typename NarrowString>
void ConvertWide(int codePage, const WCHAR* text, int length, NarrowString* out, const char* defaultChar,
                 BOOL* usedDefault)
{
    if (IsUtf8Page(codePage)) {
        defaultChar = nullptr;
        if (usedDefault)
            *usedDefault = FALSE;
        usedDefault = nullptr;
    }
    const int size = WideCharToMultiByte(ToCodePage(codePage), 0, text, length, nullptr, 0, defaultChar, usedDefault);
    if (size == 0)
        WM_THROW_IF_FAILED(kConversionFailed, u"Finding string size");
    out->resize(static_cast<size_t>(size));
    if (WideCharToMultiByte(ToCodePage(codePage), 0, text, length, out->data(), size, defaultChar, usedDefault) == 0)
        WM_THROW_IF_FAILED(kConversionFailed, u"Converting string using code page");
}

}  // namespace

HRESULT MultiByteToCString(int codePage, const char* text, int length, CStringW* out)
{
    return Boundary(__FILE__, [&] {
        if (length <= 0) {
            out->Empty();
            return S_OK;
        }
        try {
            ConvertNarrow(codePage, text, length, &out->str());
        } catch (...) {
            out->Empty();
            throw;
        }
        return S_OK;
    });
}

HRESULT MultiByteToWString(int codePage, const char* text, int length, std::u16string* out)
{
    return Boundary(__FILE__, [&] {
        if (length <= 0) {
            out->clear();
            return S_OK;
        }
        std::u16string wide;
        ConvertNarrow(codePage, text, length, &wide);
        *out = std::move(wide);
        return S_OK;
    });
}

HRESULT WideToMultiByte(int codePage, const WCHAR* text, int length, CStringA* out)
{
    return Boundary(__FILE__, [&] {
        if (length <= 0) {
            out->Empty();
            return S_OK;
        }
        try {
            ConvertWide(codePage, text, length, &out->str(), nullptr, nullptr);
        } catch (...) {
            out->Empty();
            throw;
        }
        return S_OK;
    });
}

HRESULT WStringToMultiByte(int codePage, const WCHAR* text, int length, std::string* out, const char* defaultChar,
                           BOOL* usedDefault)
{
    return Boundary(__FILE__, [&] {
        if (length <= 0) {
            out->clear();
            if (usedDefault)
                *usedDefault = FALSE;
            return S_OK;
        }
        std::string narrow;
        ConvertWide(codePage, text, length, &narrow, defaultChar, usedDefault);
        *out = std::move(narrow);
        return S_OK;
    });
}

CStringW MultiByteToCString(int codePage, const CStringA& text)
{
    std::u16string wide;
    if (!text.IsEmpty())
        ConvertNarrow(codePage, text.GetString(), text.GetLength(), &wide);
    return CStringW(std::move(wide));
}

CStringW MultiByteToCStringNoThrow(int codePage, const CStringA& text)
{
    CStringW wide;
    if (FAILED(MultiByteToCString(codePage, text.GetString(), text.GetLength(), &wide)))
        wide.Empty();
    return wide;
}

CStringA WideToMultiByteNoThrow(int codePage, const CStringW& text)
{
    CStringA narrow;
    if (FAILED(WideToMultiByte(codePage, text.GetString(), text.GetLength(), &narrow)))
        narrow.Empty();
    return narrow;
}

CStringA WideToMultiByte(const CStringW& text)
{
    return WideToMultiByteNoThrow(CP_ACP, text);
}

CStringW AnsiToCString(const CStringA& text)
{
    return MultiByteToCStringNoThrow(CP_ACP, text);
}

std::u16string AnsiToWString(const std::string& text)
{
    std::u16string wide;
    MultiByteToWString(CP_ACP, text.data(), static_cast<int>(text.size()), &wide);
    return wide;
}

std::u16string Utf8ToWString(const std::string& text)
{
    std::u16string wide;
    MultiByteToWString(CP_UTF8, text.data(), static_cast<int>(text.size()), &wide);
    return wide;
}

std::string WideToNarrowExpression(const std::u16string& text, BOOL* usedDefault)
{
    static constexpr char kDefault[] = {kExpressionDefaultChar, '\0'};
    std::string narrow;
    WStringToMultiByte(CP_ACP, text.data(), static_cast<int>(text.size()), &narrow, kDefault, usedDefault);
    return narrow;
}

std::u16string CopyUpToNul(const std::u16string& text)
{
    return text.substr(0, text.find(u'\0'));
}

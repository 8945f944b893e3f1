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

// What a failed conversion leaves in the output: a CString output is emptied, a standard-string
// output keeps its text. A failure to size the text leaves every output as it was.
enum class OnFailedConversion { EmptyOutput, KeepOutput };

template <typename Output>
void ClearOnFailedConversion(Output* out, OnFailedConversion onFailure)
{
    if (onFailure == OnFailedConversion::EmptyOutput)
        out->clear();
}

// The wide text in *out. A narrow text of n bytes never gives more than n UTF-16 units, so one call
// into a buffer of n units is tried first; only when the platform disagrees are the two steps taken
// that name the step that failed.
void ConvertNarrow(int codePage, const char* text, int length, std::u16string* out, OnFailedConversion onFailure)
{
    std::u16string wide(static_cast<size_t>(length), u'\0');
    int written = MultiByteToWideChar(ToCodePage(codePage), 0, text, length, wide.data(), length);
    if (written == 0) {
        const int size = MultiByteToWideChar(ToCodePage(codePage), 0, text, length, nullptr, 0);
        if (size == 0)
            WM_THROW_IF_FAILED(E_FAIL, u"Calculating multi-byte length");
        wide.resize(static_cast<size_t>(size));
        written = MultiByteToWideChar(ToCodePage(codePage), 0, text, length, wide.data(), size);
        if (written == 0) {
            ClearOnFailedConversion(out, onFailure);
            WM_THROW_IF_FAILED(E_FAIL, u"Converting multi-byte to wide");
        }
    }
    wide.resize(static_cast<size_t>(written));
    *out = std::move(wide);
}

// UTF-8 has no default character to report (the platform refuses one): every character has bytes.
bool IsUtf8Page(int codePage)
{
    return ToCodePage(codePage) == CP_UTF8 || (ToCodePage(codePage) == CP_ACP && GetACP() == CP_UTF8);
}

// The narrow text in *out, sized first and then converted.
void ConvertWide(int codePage, const WCHAR* text, int length, std::string* out, const char* defaultChar,
                 BOOL* usedDefault, OnFailedConversion onFailure)
{
    if (IsUtf8Page(codePage)) {
        defaultChar = nullptr;
        if (usedDefault)
            *usedDefault = FALSE;
        usedDefault = nullptr;
    }
    const int size = WideCharToMultiByte(ToCodePage(codePage), 0, text, length, nullptr, 0, defaultChar, usedDefault);
    if (size == 0)
        WM_THROW_IF_FAILED(kMissingInput, u"Finding string size");
    std::string narrow(static_cast<size_t>(size), '\0');
    const int written =
        WideCharToMultiByte(ToCodePage(codePage), 0, text, length, narrow.data(), size, defaultChar, usedDefault);
    if (written == 0) {
        ClearOnFailedConversion(out, onFailure);
        WM_THROW_IF_FAILED(kMissingInput, u"Converting string using code page");
    }
    *out = std::move(narrow);
}

}  // namespace

HRESULT MultiByteToCString(int codePage, const char* text, int length, CStringW* out)
{
    return Boundary(__FILE__, [&] {
        if (length <= 0)
            out->Empty();
        else
            ConvertNarrow(codePage, text, length, &out->str(), OnFailedConversion::EmptyOutput);
    });
}

HRESULT MultiByteToWString(int codePage, const char* text, int length, std::u16string* out)
{
    return Boundary(__FILE__, [&] {
        if (length <= 0)
            out->clear();
        else
            ConvertNarrow(codePage, text, length, out, OnFailedConversion::KeepOutput);
    });
}

HRESULT WideToMultiByte(int codePage, const WCHAR* text, int length, CStringA* out)
{
    return Boundary(__FILE__, [&] {
        if (length <= 0)
            out->Empty();
        else
            ConvertWide(codePage, text, length, &out->str(), nullptr, nullptr, OnFailedConversion::EmptyOutput);
    });
}

HRESULT WStringToMultiByte(int codePage, const WCHAR* text, int length, std::string* out, const char* defaultChar,
                           BOOL* usedDefault)
{
    return Boundary(__FILE__, [&] {
        if (length > 0) {
            ConvertWide(codePage, text, length, out, defaultChar, usedDefault, OnFailedConversion::KeepOutput);
            return;
        }
        out->clear();
        if (usedDefault)
            *usedDefault = FALSE;
    });
}

CStringW MultiByteToCString(int codePage, const CStringA& text)
{
    CStringW wide;
    if (!text.IsEmpty())
        ConvertNarrow(codePage, text.GetString(), text.GetLength(), &wide.str(), OnFailedConversion::EmptyOutput);
    return wide;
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

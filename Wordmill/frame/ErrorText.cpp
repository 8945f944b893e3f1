#include "Wordmill/frame/ErrorText.h"

#include <cstring>
#include <vector>

#include "Wordmill/frame/TextNumbers.h"
#include "platform/ClassLib.h"
#include "platform/CodePage.h"
#include "platform/LastError.h"

namespace {

// The room a class-library exception gets for its message, terminator included.
constexpr UINT kFrameworkMessageLength = 1000;
// A drive path ("C:\...") names its source by the file name alone.
constexpr std::u16string_view kDriveRootTail = u":\\";
// A source path this short names nothing.
constexpr size_t kShortestSourcePath = 2;

std::u16string WidenAnsi(const char* text)
{
    if (!text || !*text)
        return {};
    const int length = static_cast<int>(std::strlen(text));
    std::u16string wide(static_cast<size_t>(length), u'\0');
    const int written = MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), length);
    if (written > 0) {
        wide.resize(static_cast<size_t>(written));
        return wide;
    }
    // A text the code page rejects is still shown: each byte stands for the character of its value.
    for (int i = 0; i < length; ++i)
        wide[static_cast<size_t>(i)] = static_cast<unsigned char>(text[i]);
    return wide;
}

}  // namespace

std::u16string FormatSystemMessage(DWORD code)
{
    std::u16string text = GetSystemErrorText(code);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n'))
        text.pop_back();
    return text;
}

std::u16string GetSourceFileName(const std::u16string& path)
{
    const size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string BuildErrorText(bool interactive, const std::u16string& sourceFile, const CCP_Exception& e)
{
    // No display of the library addresses a person, so both forms are the log's.
    static_cast<void>(interactive);
    if (e.IsComplete())
        return e.GetContext();
    std::u16string text = u"ERROR: " + e.Format() + u" - ";
    if (sourceFile.size() <= kShortestSourcePath)
        return text;
    if (std::u16string_view(sourceFile).substr(1, kDriveRootTail.size()) == kDriveRootTail)
        return text + GetSourceFileName(sourceFile);
    return text + sourceFile;
}

std::u16string BuildFrameworkErrorText(const CException& e, const std::u16string& sourceFile, int line)
{
    std::vector<WCHAR> message(kFrameworkMessageLength, u'\0');
    e.GetErrorMessage(message.data(), kFrameworkMessageLength);
    return u"MFC Error\r\n\r\nAdditional information:" + std::u16string(message.data()) + u"\r\n" +
           GetSourceFileName(sourceFile) + u":" + DecimalText(line) + u":" + DecimalText(GetLastError());
}

std::u16string BuildStdErrorText(const char* what, const char* label, const std::u16string& sourceFile, int line)
{
    return BuildOtherErrorText(WidenAnsi(what), WidenAnsi(label), sourceFile, line);
}

std::u16string BuildOtherErrorText(const std::u16string& description, const std::u16string& label,
                                   const std::u16string& sourceFile, int line)
{
    return u"ERROR: " + description + u" " + label + u"\r\n\r\n0x00000000 (0x" + HexText(GetLastError()) + u") - :" +
           DecimalText(line) + u" - " + GetSourceFileName(sourceFile);
}

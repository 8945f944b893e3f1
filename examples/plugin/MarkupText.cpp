// A sample plug-in: a text converter that gives the text of HTML and RTF documents, their mark-up
// stripped by the library's own strippers. It is built against the public headers alone and links
// libwordmill and the platform library. The record that registers it (examples/plugins.ini):
//
//     [Plugin1]
//     Type=textconverter
//     ProgID=Sample.MarkupText
//     Library=MarkupText.dll
//     Extensions=html,htm,rtf
//
// A document is read as RTF when it starts like one, else as HTML, whatever its extension says.

#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Com.h"
#include "platform/Paths.h"
#include "wordmill/PlugIn.h"
#include "wordmill/Wordmill.h"

namespace {

constexpr char16_t kClassName[] = u"Sample.MarkupText";
// Larger documents are refused rather than held in memory whole.
constexpr size_t kMaxDocumentBytes = 64 << 20;
constexpr size_t kReadBlock = 64 << 10;
constexpr std::string_view kRtfStart = "{\\rtf";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The library reads the text file by its byte-order mark: UTF-16, little-endian.
constexpr char16_t kByteOrderMark = u'\xFEFF';

std::u16string Text(BSTR text)
{
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

// The bytes of the file, or false when it cannot be read or is too large.
bool ReadDocument(const std::u16string& path, std::string* bytes)
{
    std::string posix;
    if (!WindowsPathToPosix(path, &posix))
        return false;
    std::ifstream file(posix, std::ios::binary);
    char block[kReadBlock];
    while (file) {
        file.read(block, sizeof block);
        bytes->append(block, static_cast<size_t>(file.gcount()));
        if (bytes->size() > kMaxDocumentBytes)
            return false;
    }
    return file.eof() && !file.bad();
}

// UTF-8 when the bytes are valid UTF-8, else the ANSI code page.
std::u16string Decode(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Mark))
        bytes.remove_prefix(kUtf8Mark.size());
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    UINT codePage = CP_UTF8;
    int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (units == 0) {
        codePage = CP_ACP;
        units = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    }
    std::u16string text(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, text.data(), units);
    return text;
}

bool WriteText(const std::u16string& path, const std::u16string& text)
{
    std::string posix;
    if (!WindowsPathToPosix(path, &posix))
        return false;
    std::string bytes;
    bytes.reserve(2 * (text.size() + 1));
    for (const char16_t unit : kByteOrderMark + text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    std::ofstream file(posix, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

bool IsCancelled(const CComPtr<IExtProgress>& progress)
{
    VARIANT_BOOL cancelled = VARIANT_FALSE;
    return progress && SUCCEEDED(progress->IsCancelled(&cancelled)) && cancelled == VARIANT_TRUE;
}

class CMarkupText final : public CComObject<IExtTextConverter, IExtProgressObserver> {
public:
    // No exception may leave a plug-in's operation: each answers with an HRESULT.
    HRESULT ConvertToText(BSTR source, BSTR textFile) override
    {
        // The observer serves the one conversion it was set for.
        const CComPtr<IExtProgress> progress = std::move(progress_);
        try {
            return Convert(Text(source), Text(textFile), progress);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
    }

    HRESULT SetObserver(IUnknown* observer) override
    {
        progress_.Release();
        if (observer)
            progress_.QueryFrom(observer);
        return S_OK;
    }

private:
    static HRESULT Convert(const std::u16string& sourcePath, const std::u16string& textPath,
                           const CComPtr<IExtProgress>& progress)
    {
        if (sourcePath.empty() || textPath.empty())
            return E_INVALIDARG;
        std::string bytes;
        if (!ReadDocument(sourcePath, &bytes))
            return E_FAIL;
        if (IsCancelled(progress))
            return E_ABORT;

        const bool rtf = std::string_view(bytes).starts_with(kRtfStart);
        std::shared_ptr<INTERNAL_IFC::ITextStripper> stripper;
        const HRESULT made = rtf ? WORDMILL::CreateRTFStripper(&stripper) : WORDMILL::CreateHTMLStripper(&stripper);
        if (FAILED(made))
            return made;
        std::u16string text;
        // A damaged RTF document fails, and the host reads it as it stands.
        if (const HRESULT stripped = stripper->Strip(Decode(bytes), text); FAILED(stripped))
            return stripped;
        return WriteText(textPath, text) ? S_OK : E_FAIL;
    }

    CComPtr<IExtProgress> progress_;
};

}  // namespace

WORDMILL_PLUGIN_EXPORT HRESULT NRCreateInstance(const WCHAR* className, IUnknown** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!className || std::u16string_view(className) != kClassName)
        return CLASS_E_CLASSNOTAVAILABLE;
    *object = static_cast<IExtTextConverter*>(new (std::nothrow) CMarkupText());
    return *object ? S_OK : E_OUTOFMEMORY;
}

#include "XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/uri.h>
#include <libxml/xmlIO.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <memory>
#include <string>

#include "PosixFile.h"
#include "TextHelpers.h"
#include "XmlGuard.h"
#include "platform/Paths.h"
#include "platform/XmlDom.h"

namespace PLATFORM {

namespace {

// Internal entities are expanded and CDATA becomes text, as the XSLT data model has it; nothing is
// fetched, and nothing is reported.
inline constexpr int kParseOptions =
    XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
inline constexpr std::string_view kFileScheme = "file";
inline constexpr std::string_view kLocalHost = "localhost";

struct FreeXml {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
    void operator()(xmlURI* uri) const { xmlFreeURI(uri); }
    void operator()(xmlChar* text) const { xmlFree(text); }
    void operator()(xmlOutputBuffer* buffer) const { xmlOutputBufferClose(buffer); }
    void operator()(xsltStylesheet* styleSheet) const { xsltFreeStylesheet(styleSheet); }
    void operator()(xsltTransformContext* context) const { xsltFreeTransformContext(context); }
};
template <typename T>
using XmlPtr = std::unique_ptr<T, FreeXml>;

bool IsAsciiLetter(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// A URL scheme: a letter, then letters, digits, "+", "-" or ".", then ":". A single letter is a drive.
bool HasUrlScheme(std::u16string_view source)
{
    const size_t colon = source.find(u':');
    if (colon == std::u16string_view::npos || colon < 2 || source[0] > 0x7F || !IsAsciiLetter(char(source[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const char16_t ch = source[i];
        if (ch > 0x7F ||
            !(IsAsciiLetter(char(ch)) || (ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-' || ch == u'.'))
            return false;
    }
    return true;
}

enum class Source { Local, Refused, Unusable };

// The Windows path of a file: URL ("file:///C:/x.xml", "file:///home/x.xml", "file://server/share/x.xml").
Source FileUrlToPath(std::u16string_view url, std::u16string* path)
{
    const XmlPtr<xmlURI> uri(xmlParseURI(Utf16ToUtf8(url).c_str()));
    if (!uri || !uri->path)
        return Source::Unusable;
    std::string local = uri->path;
    if (uri->server && *uri->server && !EqualIgnoringAsciiCase(uri->server, kLocalHost))
        local = "//" + std::string(uri->server) + local;
    else if (local.size() > 2 && local[0] == '/' && IsAsciiLetter(local[1]) && local[2] == ':')
        local.erase(0, 1);
    *path = Utf8ToUtf16(local);
    return Source::Local;
}

// Where a source names a local file, its POSIX path; any URL but a file: URL is refused.
Source ResolveSource(std::u16string_view source, std::string* posixPath)
{
    std::u16string windowsPath(source);
    if (HasUrlScheme(source)) {
        if (!EqualIgnoringAsciiCase(Utf16ToUtf8(source.substr(0, source.find(u':'))), kFileScheme))
            return Source::Refused;
        if (const Source kind = FileUrlToPath(source, &windowsPath); kind != Source::Local)
            return kind;
    }
    return !windowsPath.empty() && WindowsPathToPosix(windowsPath, posixPath) ? Source::Local : Source::Unusable;
}

// The text of a transform's result, serialised as xsl:output asks but into the parser's own UTF-8, so
// that no character is lost to the encoding xsl:output names.
HRESULT SerialiseResult(xmlDoc* output, xsltStylesheet* styleSheet, BSTR* result)
{
    const XmlPtr<xmlOutputBuffer> buffer(xmlAllocOutputBuffer(nullptr));
    if (!buffer)
        return E_OUTOFMEMORY;
    if (xsltSaveResultTo(buffer.get(), output, styleSheet) < 0)
        return E_FAIL;
    const size_t size = xmlOutputBufferGetSize(buffer.get());
    if (size == 0)
        return S_OK;
    const std::u16string text =
        Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer.get())), size));
    if (text.empty())
        return E_OUTOFMEMORY;
    *result = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *result ? S_OK : E_OUTOFMEMORY;
}

// A COM call does not throw: running out of memory is its result.
template <typename Work>
HRESULT WithoutThrowing(Work&& work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

class CXmlDocument final : public CComObject<IXMLDOMDocument> {
public:
    HRESULT load(VARIANT source, VARIANT_BOOL* isSuccessful) override
    {
        if (!isSuccessful || source.vt != VT_BSTR)
            return E_INVALIDARG;
        *isSuccessful = VARIANT_FALSE;
        document_.reset();
        return WithoutThrowing(
            [&] { return Load(std::u16string_view(source.bstrVal, SysStringLen(source.bstrVal)), isSuccessful); });
    }

    HRESULT transformNode(IXMLDOMDocument* stylesheet, BSTR* result) override
    {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        const auto* styleSheet = dynamic_cast<const CXmlDocument*>(stylesheet);
        if (!styleSheet)
            return E_INVALIDARG;
        if (!document_ || !styleSheet->document_)
            return E_UNEXPECTED;
        return WithoutThrowing([&] { return Transform(*styleSheet->document_, result); });
    }

private:
    HRESULT Load(std::u16string_view source, VARIANT_BOOL* isSuccessful)
    {
        const XmlGuard guard;
        std::string path;
        const Source kind = ResolveSource(source, &path);
        if (kind != Source::Local)
            return kind == Source::Refused ? E_ACCESSDENIED : S_FALSE;
        std::string content;
        if (!ReadPosixFile(path, kMaxXmlDocumentBytes + 1, &content) || content.size() > kMaxXmlDocumentBytes)
            return S_FALSE;
        // The document's URL is the canonical file URL, so that document('') is recognised as naming it.
        const XmlPtr<xmlChar> url(xmlPathToURI(BAD_CAST path.c_str()));
        XmlPtr<xmlDoc> document(xmlReadMemory(content.data(), static_cast<int>(content.size()),
                                              reinterpret_cast<const char*>(url.get()), nullptr, kParseOptions));
        if (guard.Refused())
            return E_ACCESSDENIED;
        if (!document)
            return S_FALSE;
        document_ = std::move(document);
        *isSuccessful = VARIANT_TRUE;
        return S_OK;
    }

    // Compiling a style sheet changes its tree and hands it to the compiled form, so the compiled form
    // gets a copy and the style-sheet document stays as it was loaded.
    HRESULT Transform(const xmlDoc& styleSheetDocument, BSTR* result)
    {
        const XmlGuard guard;
        XmlPtr<xmlDoc> copy(xmlCopyDoc(const_cast<xmlDoc*>(&styleSheetDocument), 1));
        if (!copy)
            return E_OUTOFMEMORY;
        const XmlPtr<xsltStylesheet> styleSheet(xsltParseStylesheetDoc(copy.get()));
        if (!styleSheet)
            return guard.Failure();
        // The style sheet owns the copy from here on and frees it with itself.
        static_cast<void>(copy.release());
        const XmlPtr<xsltTransformContext> context(xsltNewTransformContext(styleSheet.get(), document_.get()));
        if (!context)
            return E_OUTOFMEMORY;
        XmlGuard::Secure(context.get());
        const TransformBudget budget(context.get());
        const XmlPtr<xmlDoc> output(
            xsltApplyStylesheetUser(styleSheet.get(), document_.get(), nullptr, nullptr, nullptr, context.get()));
        if (!output || context->state != XSLT_STATE_OK)
            return guard.Failure();
        return SerialiseResult(output.get(), styleSheet.get(), result);
    }

    XmlPtr<xmlDoc> document_;
};

}  // namespace

}  // namespace PLATFORM

extern "C" HRESULT WmCreateXmlDocument(REFIID iid, void** object)
{
    return PLATFORM::WithoutThrowing([&] {
        auto* document = new PLATFORM::CXmlDocument;
        const HRESULT hr = document->QueryInterface(iid, object);
        document->Release();
        return hr;
    });
}

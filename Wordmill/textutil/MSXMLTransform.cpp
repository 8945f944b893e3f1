#include "Wordmill/textutil/MSXMLTransform.h"

#include "Wordmill/frame/ErrorCodes.h"
#include "wordmill/Error.h"

namespace {

// Loads the source into the document: a refusal throws with its own HRESULT, a source that did not
// load throws kInconsistentData with the context given.
void LoadDocument(IXMLDOMDocument& document, const CStringW& source, const WCHAR* notLoaded)
{
    const CComVariant path(source.view());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    WM_THROW_IF_FAILED(document.load(path.get(), &loaded), u"Loading data");
    if (loaded != VARIANT_TRUE)
        WM_THROW_IF_FAILED(kInconsistentData, notLoaded);
}

}  // namespace

CMSXMLTransform::CMSXMLTransform(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> configuration)
    : configuration_(std::move(configuration))
{
}

HRESULT CMSXMLTransform::Transform(const CStringW& dataSource, const CStringW& styleSheetSource, CStringW& result)
{
    const std::u16string documentClass =
        configuration_->GetString(XSLTRANSFORM::kSection, XSLTRANSFORM::kDocumentClassKey, u"");
    CComPtr<IXMLDOMDocument> data;
    WM_THROW_IF_FAILED(CreateDocument(documentClass.c_str(), &data), u"Creating MSXML engine for loading data");
    LoadDocument(*data.get(), dataSource, u"Unable to load data for transform");
    CComPtr<IXMLDOMDocument> styleSheet;
    WM_THROW_IF_FAILED(CreateDocument(documentClass.c_str(), &styleSheet),
                       u"Creating MSXML engine for loading transform");
    LoadDocument(*styleSheet.get(), styleSheetSource, u"Unable to load XSL for transform");
    CComBSTR text;
    const HRESULT hr = data->transformNode(styleSheet.get(), text.Receive());
    WM_THROW_IF_FAILED(hr, u"Transforming node");
    result = CStringW(text.view());
    return hr;
}

HRESULT CMSXMLTransform::CreateDocument(const WCHAR* documentClass, CComPtr<IXMLDOMDocument>* document)
{
    if (!documentClass)
        return E_INVALIDARG;
    document->Release();
    CLSID clsid = GUID_NULL;
    const HRESULT found =
        documentClass[0] == u'{' ? CLSIDFromString(documentClass, &clsid) : CLSIDFromProgID(documentClass, &clsid);
    if (FAILED(found))
        return found;
    CComPtr<IUnknown> object;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.ReceiveVoid());
    if (SUCCEEDED(hr))
        hr = OleRun(object.get());
    if (SUCCEEDED(hr))
        hr = object->QueryInterface(IID_IXMLDOMDocument, document->ReceiveVoid());
    return hr;
}

#pragma once
// The XSL transform engine (XSLTransform.h of the public headers): two XML documents of the class that
// the configuration names, the data transformed by the style sheet. Nothing is kept between calls:
// the class is read, and both documents made, anew for every transform.

#include <memory>

#include "platform/Com.h"
#include "platform/XmlDom.h"
#include "wordmill/HostServices.h"
#include "wordmill/XSLTransform.h"

class CMSXMLTransform final : public INTERNAL_IFC::IXSLTransform {
public:
    explicit CMSXMLTransform(std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> configuration);

    HRESULT Transform(const CStringW& dataSource, const CStringW& styleSheetSource, CStringW& result) override;

    // A new document of the class named by a ProgID or, in braces, a CLSID; whatever document held
    // before is released first. E_INVALIDARG for a null name; otherwise the failing step's HRESULT,
    // with document left empty.
    static HRESULT CreateDocument(const WCHAR* documentClass, CComPtr<IXMLDOMDocument>* document);

private:
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> configuration_;
};

#pragma once
// XSL transforms: an XML document and a style sheet, each named by its path, give the text of the
// result (WORDMILL::CreateTransformEngine). The documents are made, for each transform, from the XML
// document class that the host's configuration names. The library's own class (kXmlDocumentProgId of
// platform/XmlDom.h) reads local files only: neither document nor style sheet can reach the network,
// load an external entity, include, import or open another file, or write one.
//
// Ownership: transform engines are handed out as std::shared_ptr and share the configuration store
// they were made with.
// Threads: an engine holds no state of its own beyond the store; any thread may call Transform, also
// at once on one engine.
//
// The order of the operations is fixed (it is the virtual table's order).

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace XSLTRANSFORM {

// The section of the host's configuration, and its keys.
inline constexpr char16_t kSection[] = u"CustomTransform";
// Integer, read by CreateTransformEngine: one of the engine values below (default kEngineDocument).
inline constexpr char16_t kEngineKey[] = u"Engine";
// Text, read by every Transform: the XML document class, a ProgID or a CLSID in braces (default empty).
inline constexpr char16_t kDocumentClassKey[] = u"MSXMLProgId";

// The transform runs on documents of the configured class.
inline constexpr int kEngineDocument = 0;
// The host transforms by other means: no engine is made.
inline constexpr int kEngineNone = 1;

}  // namespace XSLTRANSFORM

namespace INTERNAL_IFC {

class IXSLTransform {
public:
    virtual ~IXSLTransform() = default;
    // Loads the data and the style sheet (paths, or file: URLs) into new documents of the configured
    // class and sets result to the transform's text; returns S_OK. result is written only on success.
    // Failures are thrown as CCP_Exception (wordmill/Error.h), never logged, with these contexts:
    // "Creating MSXML engine for loading data" / "... for loading transform" (no such class: the class
    // id conversion's HRESULT), "Loading data" (the document refused its source: E_ACCESSDENIED for
    // a network URL or an external entity), "Unable to load data for transform" / "Unable to load XSL
    // for transform" (0x80040612: missing, unreadable or not well-formed), "Transforming node"
    // (E_FAIL, or E_ACCESSDENIED when the style sheet reached for another file or the network).
    virtual HRESULT Transform(const CStringW& dataSource, const CStringW& styleSheetSource, CStringW& result) = 0;
};

}  // namespace INTERNAL_IFC

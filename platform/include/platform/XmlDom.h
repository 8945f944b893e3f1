#pragma once
// XML documents for XSL transforms: the part of the DOM document interface that a transform needs,
// and the platform's own document class over libxml2 and libxslt, registered in process under
// kXmlDocumentProgId and CLSID_XmlDocument.
//
// The class reads local files only. Making its first document installs guards for the whole process,
// which hold for every user of libxml2 and libxslt in it: no external entity is ever loaded, and style
// sheets neither read nor write any file or network resource (xsl:include, xsl:import, document(),
// xsl:document and the extension elements that write). document('') still gives the style sheet itself.
// Nothing is printed: what the libraries report is dropped.
//
// Threads: a document serves one call at a time; separate documents may be used on separate threads.
// The order of the operations is fixed (it is the virtual table's order).

#include <cstddef>

#include "platform/Com.h"

inline constexpr CLSID CLSID_XmlDocument = {
    0xF6641A47, 0x17DD, 0x48CC, {0xAA, 0xCF, 0x14, 0x83, 0xC0, 0x07, 0x9E, 0x0C}};
inline constexpr char16_t kXmlDocumentProgId[] = u"Msxml2.DOMDocument.6.0";

// The largest file a document reads: the parser counts in int.
inline constexpr size_t kMaxXmlDocumentBytes = 0x7FFFFFFF;

// The budget of one transform. Style sheets are programs: one can loop over the document's nodes in
// nested loops, or double a string in each of a few dozen recursive calls.
inline constexpr unsigned long kMaxTransformOperations = 10'000'000;  // XSLT instructions
inline constexpr unsigned long kMaxXPathOperations = 50'000'000;      // XPath steps and node tests
inline constexpr size_t kMaxTransformBytes = size_t{512} << 20;       // held by libxml2 and libxslt

class IXMLDOMDocument : public IUnknown {
public:
    // Replaces the document by the one that source names: a VT_BSTR holding a Windows path or a file:
    // URL. S_OK with *isSuccessful VARIANT_TRUE; S_FALSE with VARIANT_FALSE when the file cannot be
    // read, is larger than kMaxXmlDocumentBytes or is not well-formed XML; E_ACCESSDENIED for any other
    // URL and for a document that refers to an external entity; E_INVALIDARG for a source of another
    // type or a null flag. On every failure the document is left empty.
    virtual HRESULT load(VARIANT source, VARIANT_BOOL* isSuccessful) = 0;
    // Applies stylesheet, a document of this class, to this document and hands out the result as text,
    // serialised as its xsl:output asks but always in UTF-16 (a declaration still names the encoding
    // that xsl:output gives). *result is a new string, null for an empty result. E_POINTER for a null
    // result, E_INVALIDARG for a style sheet of another class, E_UNEXPECTED when either document is
    // empty, E_ACCESSDENIED when the style sheet failed reaching for a file or the network, E_FAIL
    // when it is not valid XSLT or the transform fails, also when it goes beyond the transform's budget.
    virtual HRESULT transformNode(IXMLDOMDocument* stylesheet, BSTR* result) = 0;
};
DECLARE_INTERFACE_IID(IXMLDOMDocument, {0x2933BF81, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}});

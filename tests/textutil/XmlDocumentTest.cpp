// The XML document class and the little of COM around it, called as a transform calls them.

#include <gtest/gtest.h>

#include <string>

#include "TransformFixtures.h"
#include "platform/XmlDom.h"

using hosttest::ScratchFolder;

namespace {

// Creates XML documents through CoCreateInstance and checks the results that a caller of
// transforms relies on: string and VARIANT ownership, class creation, and the refusal of bad
// calls. Each test makes its own documents with the helper here, and files are loaded from a
// scratch folder. A transform needs both the data and the style sheet to be loaded first, so the
// last test moves from nothing loaded, through success, to a failed load.
CComPtr<IXMLDOMDocument> NewDocument()
{
    CComPtr<IXMLDOMDocument> document;
    EXPECT_EQ(
        CoCreateInstance(CLSID_XmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, document.ReceiveVoid()),
        S_OK);
    return document;
}

// Passes the loaded pointer on unchanged, so that a test can also hand over null.
HRESULT Load(IXMLDOMDocument& document, const std::u16string& path, VARIANT_BOOL* loaded)
{
    const CComVariant source(path);
    return document.load(source.get(), loaded);
}

TEST(XmlDocument, StringsKeepTheirLengthAndEveryUnit)
{
    // The explicit length keeps the zero inside the text. The five units are a, zero, b and the
    // two surrogates of U+1F600; without the length the string would end after a.
    const std::u16string text(u"a\0b\U0001F600", 5);
    CComBSTR copy(text);
    EXPECT_EQ(SysStringLen(copy.get()), 5u);
    EXPECT_EQ(copy.view(), text);
    EXPECT_EQ(copy.get()[5], u'\0') << "terminated as well";
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    BSTR zeros = SysAllocStringLen(nullptr, 3);
    EXPECT_EQ(std::u16string_view(zeros, 3), std::u16string_view(u"\0\0\0", 3));
    SysFreeString(zeros);

    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    // The VARIANT owns this string from here on, so VariantClear frees it and no SysFreeString may
    // follow.
    value.bstrVal = SysAllocString(u"freed by the clear");
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
}

TEST(XmlDocument, ClassesAreCreatedOnlyAsAsked)
{
    // The first row fills this pointer and the later ones fail, so the check in the loop also
    // shows that a failure leaves no earlier object in it.
    CComPtr<IUnknown> object;
    const CComPtr<IXMLDOMDocument> outer = NewDocument();
    struct Case {
        const char* what;
        CLSID clsid;
        IUnknown* outer;
        DWORD context;
        IID iid;
        HRESULT hr;
    };
    const Case cases[] = {
        {"as IUnknown", CLSID_XmlDocument, nullptr, CLSCTX_ALL, IID_IUnknown, S_OK},
        {"aggregated", CLSID_XmlDocument, outer.get(), CLSCTX_ALL, IID_IUnknown, CLASS_E_NOAGGREGATION},
        {"out of process only", CLSID_XmlDocument, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
        {"an unknown class", GUID_NULL, nullptr, CLSCTX_ALL, IID_IUnknown, REGDB_E_CLASSNOTREG},
        {"an unknown interface", CLSID_XmlDocument, nullptr, CLSCTX_ALL, GUID_NULL, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CoCreateInstance(c.clsid, c.outer, c.context, c.iid, object.ReceiveVoid()), c.hr);
        EXPECT_EQ(object.get() != nullptr, c.hr == S_OK);
    }
    CLSID clsid = GUID_NULL;
    EXPECT_EQ(CLSIDFromProgID(u"MSXML2.DOMDOCUMENT.6.0", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_XmlDocument);
    EXPECT_EQ(CLSIDFromProgID(u"Msxml2.DOMDocument", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(OleRun(outer.get()), S_OK);
    EXPECT_EQ(OleRun(nullptr), E_INVALIDARG);
}

TEST(XmlDocument, RefusesCallsOutOfOrderOrWithTheWrongArguments)
{
    ScratchFolder folder;
    folder.Write("data.xml", transformtest::kData);
    folder.Write("items.xsl", transformtest::kItemsStyleSheet);
    const CComPtr<IXMLDOMDocument> data = NewDocument();
    const CComPtr<IXMLDOMDocument> styleSheet = NewDocument();
    CComBSTR result;
    EXPECT_EQ(data->transformNode(styleSheet.get(), result.Receive()), E_UNEXPECTED) << "nothing loaded";
    VARIANT_BOOL loaded = VARIANT_TRUE;
    VARIANT empty;
    VariantInit(&empty);
    EXPECT_EQ(data->load(empty, &loaded), E_INVALIDARG);
    EXPECT_EQ(Load(*data.get(), folder.Windows("data.xml"), nullptr), E_INVALIDARG);
    ASSERT_EQ(Load(*data.get(), folder.Windows("data.xml"), &loaded), S_OK);
    ASSERT_EQ(Load(*styleSheet.get(), folder.Windows("items.xsl"), &loaded), S_OK);
    EXPECT_EQ(data->transformNode(nullptr, result.Receive()), E_INVALIDARG);
    EXPECT_EQ(data->transformNode(styleSheet.get(), nullptr), E_POINTER);

    // The style sheet stays as it was loaded: it serves any number of transforms.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(data->transformNode(styleSheet.get(), result.Receive()), S_OK);
        // The euro sign survives although the style sheet names ISO-8859-1, since the result is a
        // UTF-16 string and not encoded bytes.
        EXPECT_EQ(result.view(), transformtest::kItemsText);
    }

    // A load that fails empties the document.
    EXPECT_EQ(Load(*styleSheet.get(), folder.Windows("missing.xsl"), &loaded), S_FALSE);
    // S_FALSE is a success code, so SUCCEEDED would not notice the missing file; a caller has to
    // look at this flag or compare with S_OK.
    EXPECT_EQ(loaded, VARIANT_FALSE);
    // The data document is still loaded here, so the error comes from the emptied style sheet.
    EXPECT_EQ(data->transformNode(styleSheet.get(), result.Receive()), E_UNEXPECTED);
}

}  // namespace

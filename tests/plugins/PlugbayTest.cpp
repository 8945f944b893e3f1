// The host's extension library: the progress bridge of converter plug-ins and the IFilter manager
// that writes a document's text as a text converter would.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "PlugInTestSupport.h"
#include "Plugbay.h"
#include "Wordmill/frame/ProgressHelper.h"
#include "Wordmill/interpret/plugins/LibraryMgr.h"
#include "Wordmill/interpret/plugins/ProgressBridge.h"
#include "wordmill/PlugIn.h"

namespace {

using namespace plugin_tests;

// Keeps the latest values it was given, not a history: a second SetProgress replaces the first. No
// child progress is offered.
class CRecordingProgress final : public INTERNAL_IFC::IWorkProgress {
public:
    bool IsCancelled() override { return cancelled; }
    void SetProgress(int a, int b, int c, int d, int e) override { progress = {a, b, c, d, e}; }
    void SetStatus(int value) override { status = value; }
    std::shared_ptr<IWorkProgress> CreateChild(std::shared_ptr<void>, std::shared_ptr<void>, int) override
    {
        return nullptr;
    }
    std::shared_ptr<IWorkProgress> CreateChildRange(int, int, std::shared_ptr<void>, std::shared_ptr<void>,
                                                    int) override
    {
        return nullptr;
    }

    bool cancelled = false;
    std::vector<int> progress;
    int status = 0;
};

// The library hands out a plain IUnknown, which is then queried for the progress interface.
// Failures here do not stop the test, so callers check the returned pointer with an ASSERT. The
// bridge is made from the helper's address, so the helper is declared before it.
CComPtr<IExtProgress> MakeBridge(CProgressHelper& helper)
{
    CComPtr<IUnknown> made;
    EXPECT_EQ(CreateProgressBridgeFromLibrary(&helper, made.Receive()), S_OK);
    CComPtr<IExtProgress> bridge;
    EXPECT_EQ(bridge.QueryFrom(made.get()), S_OK);
    return bridge;
}

TEST(Plugbay, TheProgressBridgeReportsToTheLibrarysProgress)
{
    CRecordingProgress host;
    CProgressHelper helper(&host);
    const auto bridge = MakeBridge(helper);
    ASSERT_TRUE(bridge);

    // Starts with the opposite of the expected answer, so the check below fails if the call leaves
    // the variable untouched.
    VARIANT_BOOL cancelled = VARIANT_TRUE;
    EXPECT_EQ(bridge->IsCancelled(&cancelled), S_OK);
    EXPECT_EQ(cancelled, VARIANT_FALSE);
    // Changed after the bridge was made: the bridge must ask the host on each call and not keep
    // the state it began with.
    host.cancelled = true;
    EXPECT_EQ(bridge->IsCancelled(&cancelled), S_OK);
    EXPECT_EQ(cancelled, VARIANT_TRUE);
    EXPECT_EQ(bridge->IsCancelled(nullptr), E_POINTER);

    EXPECT_EQ(bridge->SetProgress(1, 2, 3, 4, 5), S_OK);
    EXPECT_EQ(host.progress, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(bridge->SetStatus(7), S_OK);
    EXPECT_EQ(host.status, 7);

    EXPECT_EQ(CreateProgressBridgeFromLibrary(&helper, nullptr), E_POINTER);
}

// Creates the converter from the extension library by module and class name, then queries its text
// converter interface. Which filter a conversion uses depends on the test registry installed for
// the whole program.
class IFilterManager : public ::testing::Test {
protected:
    IFilterManager()
    {
        CComPtr<IUnknown> made;
        EXPECT_EQ(CreateFromLibrary(PLUGBAY::kModuleName, PLUGBAY::kExternalIFilterMgrClass, made.Receive()), S_OK);
        EXPECT_EQ(converter.QueryFrom(made.get()), S_OK);
    }
    ~IFilterManager() override { TakeLogTexts(); }

    // The two BSTRs are owned by this function and live until the conversion has returned.
    HRESULT Convert(const CStringW& source, const CStringW& textFile)
    {
        const CComBSTR from(source.view());
        const CComBSTR to(textFile.view());
        return converter->ConvertToText(from.get(), to.get());
    }

    // Read in binary mode so that the byte order mark and the line ends are compared exactly as
    // written. A file that cannot be opened gives an empty string.
    std::string Bytes(const std::string& name) const
    {
        std::ifstream file(folder.Posix() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Builds little-endian UTF-16 after the mark FF FE, low byte first: "h" (0x0068) becomes 68
    // 00.
    static std::string Utf16WithMark(const std::u16string& text)
    {
        std::string bytes = "\xFF\xFE";
        for (const char16_t ch : text) {
            bytes += static_cast<char>(ch & 0xFF);
            bytes += static_cast<char>(ch >> 8);
        }
        return bytes;
    }

    CComPtr<IExtTextConverter> converter;
    TestFolder folder;
};

// The number of a chunk decides what is put before its text. In the expected result, "chunk 3
// world" starts a new line, "chunk 1 wide" follows after a space, and the text ends with a line
// break. Both extensions must give the same bytes, whether their filter reads by stream or by
// path.
TEST_F(IFilterManager, WritesTheTextThatTheExtensionsFilterGives)
{
    for (const std::string extension : {"tfs", "tfp"}) {
        const CStringW source = folder.Write("doc." + extension, "chunk 0 hello\nchunk 3 world\nchunk 1 wide\n");
        ASSERT_EQ(Convert(source, folder.Path(extension + ".txt")), S_OK);
        EXPECT_EQ(Bytes(extension + ".txt"), Utf16WithMark(u"hello\r\nworld wide\r\n"));
    }
}

// Three different failures: an extension without a filter, a filter class that its server does not
// make, and a document that does not exist. Each has its own result code, which must reach the
// caller unchanged.
TEST_F(IFilterManager, FailsWhereNoFilterCanReadTheDocument)
{
    struct Case {
        std::string source;
        HRESULT result;
    };
    const Case cases[] = {
        {"doc.zzz", REGDB_E_CLASSNOTREG},
        {"doc.tfm", CLASS_E_CLASSNOTAVAILABLE},
        {"missing.tfs", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
    };
    // These two files exist, so their failures come from finding or making the filter.
    // "missing.tfs" is left out on purpose.
    folder.Write("doc.zzz", "chunk 0 text\n");
    folder.Write("doc.tfm", "chunk 0 text\n");
    for (const Case& c : cases)
        EXPECT_EQ(Convert(folder.Path(c.source), folder.Path("out.txt")), c.result) << c.source;
    EXPECT_EQ(converter->ConvertToText(nullptr, nullptr), E_INVALIDARG);
}

// The observer applies to one conversion. The host stays cancelled throughout, so the second
// conversion can succeed just because the observer is no longer asked.
TEST_F(IFilterManager, StopsWhenTheObserverSaysSoForThatConversionOnly)
{
    CRecordingProgress host;
    host.cancelled = true;
    CProgressHelper helper(&host);
    const auto bridge = MakeBridge(helper);
    CComPtr<IExtProgressObserver> observed;
    // The observer interface is queried from the converter itself, so it is set on the very object
    // that converts.
    ASSERT_EQ(observed.QueryFrom(converter.get()), S_OK);
    ASSERT_EQ(observed->SetObserver(bridge.get()), S_OK);

    const CStringW source = folder.Write("doc.tfs", "chunk 0 text\n");
    EXPECT_EQ(Convert(source, folder.Path("out.txt")), E_ABORT);
    EXPECT_EQ(Convert(source, folder.Path("out.txt")), S_OK);
}

}  // namespace

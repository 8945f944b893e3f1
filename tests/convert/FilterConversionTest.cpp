// IFilter components run through the host's extension library: the library hands the document to the
// extension library's IFilter manager as to any text converter and reads the text it writes, so that
// a content search finds it, cancelling stops it, and the temporary folder is left as it was found.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "Wordmill/interpret/convert/DataConverterInterpreter.h"
#include "Wordmill/interpret/plugins/ExtensionRegistrationData.h"
#include "Wordmill/interpret/plugins/PlugInInterpreterFactories.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/LineList.h"
#include "common/LogCapture.h"
#include "platform/Filter.h"
#include "platform/Guid.h"
#include "platform/Registry.h"
#include "plugins/modules/TestModules.h"
#include "text/search/SearchFakes.h"
#include "text/tools/ToolsTestSupport.h"
#include "wordmill/CreateType.h"
#include "wordmill/ItemNotification.h"
#include "wordmill/OpenFile.h"
#include "wordmill/SearchContentStats.h"

namespace {

// The test filters' stream filter reads documents of this extension.
constexpr char16_t kFilterExtension[] = u"tfs";
constexpr int kMaxLines = 100;

// The buffer has room for the terminator that StringFromGUID2 writes, while the view takes the
// shorter length and leaves it out.
std::string GuidText(REFGUID guid)
{
    WCHAR text[kGuidTextBufferLength];
    StringFromGUID2(guid, text, kGuidTextBufferLength);
    return hosttest::Narrow(std::u16string_view(text, kGuidTextLength));
}

// The stream filter installed for tfs in the user's hive, as on Windows.
std::string FilterHive()
{
    // This id links the two halves of the lookup: the extension names the handler, the handler
    // names a class under the id of IFilter, and that class names the module to load. All three
    // keys must agree or the filter is not found.
    constexpr char kHandler[] = "{5B1E2C40-1D0F-4A67-9C11-2E7A610D4BFE}";
    const std::string filter = GuidText(test_modules::kStreamFilterClsid);
    return "[Software\\Classes\\CLSID\\" + filter +
           "\\InprocServer32]\n@=" + hosttest::Narrow(test_modules::kFiltersModule) + "\n[Software\\Classes\\." +
           hosttest::Narrow(kFilterExtension) + "\\PersistentHandler]\n@=" + kHandler +
           "\n[Software\\Classes\\CLSID\\" + kHandler + "\\PersistentAddinsRegistered\\" + GuidText(IID_IFilter) +
           "]\n@=" + filter + "\n";
}

class FilterConversion : public ::testing::Test {
protected:
    FilterConversion()
        : config_(search_fakes::Config()),
          text_(config_, MakePlugInInterpreterFactories(config_, &MakeTextConverterSource))
    {
        // The hive file must exist before the registry is pointed at it, and both steps come
        // before any document is opened, since the filter is looked up there.
        folder_.Write("user.ini", FilterHive());
        SetRegistryHiveFiles("", folder_.Posix("user.ini"));
        // The record carries just the type; which filter reads the document comes from the hive
        // and not from these settings.
        const auto record = converttest::FirstRecord(converttest::MakeSettings(u"[Plugin1]\nType=ifilter\n"));
        EXPECT_EQ(text_.RegisterIFilter(
                      std::make_shared<CExtensionRegistrationData>(CStringW(kFilterExtension), record, nullptr, 0, 0),
                      INTERNAL_IFC::kIFilterListBeforePlugIns),
                  S_OK);
    }
    // The hive files are set through a free function and would outlast this fixture, so later
    // tests in the same process would still see them.
    ~FilterConversion() override { ResetRegistryHiveFiles(); }
    void TearDown() override { EXPECT_EQ(toolstest::TempFolderFiles(), std::vector<std::string>()); }

    CStringW Document(const std::string& name, const std::string& script)
    {
        folder_.Write(name, script);
        return CStringW(folder_.Windows(name));
    }

    hosttest::ScratchFolder folder_;
    std::shared_ptr<CDataInterpreterConfig> config_;
    CTextLibData text_;
};

TEST_F(FilterConversion, AContentSearchFindsTheTextThatTheFilterGives)
{
    // Both words also stand in the raw script, so a match alone would not prove that the filter
    // ran.
    const CStringW path = Document("doc.tfs", "chunk 0 filtered zebra\nchunk 3 stripes\n");
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> info;
    ASSERT_EQ(text_.GetInterpreterInfo(path, &info), S_OK);
    ASSERT_TRUE(info);
    // Confirms that the filter manager was chosen for the document before the search relies on it.
    EXPECT_EQ(info->GetDescription(), u"Plugbay.ExternalIFilterMgr");

    search_fakes::Options options(0, 0);
    search_fakes::Searcher searcher(u"stripes");
    INTERNAL_LINELIST::CLineList found(kMaxLines);
    std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats;
    ASSERT_EQ(text_.SearchContents(&options, &searcher, nullptr, path, true, &found, &stats), S_OK);
    EXPECT_TRUE(searcher.matched);
    // A search that succeeds can still carry a notification, so its absence is checked separately.
    EXPECT_FALSE(stats->GetNotification());
    // The line has lost its "chunk 3" prefix. Reading the raw file would have shown the whole
    // script line instead.
    EXPECT_EQ(search_fakes::Shown(found), std::vector<std::string>{"2:stripes"});
}

TEST_F(FilterConversion, CancellingStopsTheFiltersConversion)
{
    const CStringW path = Document("doc.tfs", "chunk 0 filtered zebra\n");
    converttest::Progress cancelled(true);
    // The capture must exist before the load, because the failure is logged during it.
    LogCapture log;
    std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
    EXPECT_EQ(text_.LoadTextWithCreateType(nullptr, path, INTERNAL_IFC::kCreateRegisteredOnly, &file, &cancelled),
              E_ABORT);
    // A cancelled load hands out no file object, so callers must test the pointer or the result
    // before they use it.
    EXPECT_FALSE(file);
    // Shows that the progress object was really asked, and that E_ABORT did not come from
    // somewhere else.
    EXPECT_GT(cancelled.checks, 0);
    EXPECT_TRUE(converttest::AnyLogged(log, E_ABORT, u"Converting file to text"));
}

}  // namespace

// Plug-ins as a host registers them with the library's text object: the object finds the sources of
// registered interpreters that the library installs when it is loaded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Prefhold.h"
#include "platform/Paths.h"
#include "wordmill/ExtensionRegistration.h"
#include "wordmill/OpenFile.h"
#include "wordmill/TextLibData.h"
#include "wordmill/Wordmill.h"

namespace {

namespace fs = std::filesystem;

// A host's own registration: one record of its configuration for one extension.
class CHostRegistration final : public INTERNAL_IFC::IExtensionRegistrationData {
public:
    // `record` must not be null, because the getters for the ProgID, the record value and the
    // library use it without a check. Both arguments are taken by value and moved into place.
    CHostRegistration(CStringW extension, std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record)
        : extension_(std::move(extension)), record_(std::move(record))
    {
    }
    CStringW GetExtension() override { return extension_; }
    CStringW GetProgID() override { return CStringW(record_->GetProgID()); }
    std::u16string GetRecordValue() override { return record_->GetRecordValue(); }
    // Whether a ProgID or a library exists is derived from the record's text each time, so the
    // flags cannot disagree with the values.
    bool HasProgID() override { return !record_->GetProgID().empty(); }
    bool HasLibrary() override { return !record_->GetLibrary().empty(); }
    bool ShouldKeepText() override { return false; }
    CStringW GetLibrary() override { return CStringW(record_->GetLibrary()); }
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> GetConfigDataMgr() override { return nullptr; }
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> GetConfigRecord() override { return record_; }
    CStringW GetSetupInfo() override { return {}; }
    bool GetRegistrationFlag() override { return false; }
    // An empty `std::function` stands for "no filter". Calling it would throw
    // `std::bad_function_call`, so it has to be tested before use.
    std::function<bool(const CStringW&)> GetFolderFilter() override { return {}; }
    int GetVersion() override { return 0; }

private:
    CStringW extension_;
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record_;
};

TEST(PlugInExports, ATextObjectReadsThroughAPlugInOfTheApplicationFolder)
{
    std::shared_ptr<PREFHOLD::IConfigStore> settings;
    ASSERT_EQ(PREFHOLD::CreateBlankConfigDataMgr(&settings), S_OK);
    // The single section describes one plug-in, which is why the record is fetched at index 0
    // below.
    settings->LoadFromString(u"[Plugin1]\nType=textinterpreter\nProgID=Test.PlainLines\nLibrary=WmTestPlugIns.dll\n");
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreterList> records;
    ASSERT_EQ(PREFHOLD::LoadCurrentConfigInterpreterList(settings, &records), S_OK);
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record;
    ASSERT_EQ(records->GetAt(0, &record), S_OK);

    std::shared_ptr<INTERNAL_IFC::ITextLibData> text;
    ASSERT_EQ(WORDMILL::InitTextLibData(&text, 7, false, 20000, true, false), S_OK);
    // The interpreter is registered under the bare extension, without a dot, and is then used for
    // `doc.lin`. Registration must come before the load.
    EXPECT_EQ(text->RegisterInterpreter(std::make_shared<CHostRegistration>(u"lin", record)), S_OK);
    EXPECT_TRUE(text->HasRegisteredInterpreter(u"lin"));

    // The process id keeps test runs that go on at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("wm-plugin-exports-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded. The two leading numbers are missing from the text checked below, which
    // shows that the plug-in parsed the line and the file was not read raw.
    std::ofstream(folder / "doc.lin") << "1 -1 from the plug-in\n";
    std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
    // Any non-negative `HRESULT` counts as success here, not just `S_OK`.
    EXPECT_GE(text->LoadFullTextOnly(CStringW(PosixPathToWindows((folder / "doc.lin").string())), &file, nullptr), 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetText(), u"from the plug-in");
    fs::remove_all(folder);
}

}  // namespace

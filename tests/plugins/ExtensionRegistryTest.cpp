// The plug-in registry: records per extension, how plug-ins are made and told their settings, and
// what happens when they cannot be made.

#include <gtest/gtest.h>

#include "PlugInTestSupport.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/plugins/PlugInInterpreterFactories.h"
#include "wordmill/DataInterpreter.h"

namespace {

using namespace plugin_tests;
using INTERNAL_IFC::IDataInterpreter;
using Journal = std::vector<std::u16string>;

class Registry : public ::testing::Test {
protected:
    Registry() { TakeJournal(); }
    ~Registry() override { TakeLogTexts(); }

    std::pair<HRESULT, std::shared_ptr<IDataInterpreter>> Create(const CStringW& path)
    {
        std::shared_ptr<IDataInterpreter> made;
        const HRESULT hr = factory.CreateInterpreter(path, &made);
        return {hr, made};
    }

    CLineInterpreterExtensionFactory factory{MakeConfig()};
};

TEST_F(Registry, KeepsOneRecordPerLowerCaseExtension)
{
    EXPECT_EQ(factory.Register(MakeRegistration(u"PDF", MakeLibraryRecord(test_modules::kLinesClass))), S_OK);
    EXPECT_EQ(factory.Register(MakeRegistration(u"pdf", MakeLibraryRecord(test_modules::kPlainLinesClass))), S_OK);
    EXPECT_EQ(factory.Register(MakeRegistration(kNoExtension, MakeLibraryRecord(test_modules::kPlainLinesClass))),
              S_OK);
    EXPECT_EQ(factory.Register(nullptr), E_POINTER);

    ASSERT_TRUE(factory.GetInfo(u"C:\\docs\\a.Pdf"));
    EXPECT_EQ(factory.GetInfo(u"C:\\docs\\a.Pdf")->GetDescription(), test_modules::kPlainLinesClass);
    EXPECT_TRUE(factory.GetInfo(u"C:\\docs.d\\README"));
    // Status lookups take the key as given.
    EXPECT_TRUE(factory.GetExtensionStatus(u"pdf"));
    EXPECT_FALSE(factory.GetExtensionStatus(u"PDF"));
    EXPECT_TRUE(factory.HasExtension(u"pdf"));

    const auto sentinel = std::make_shared<CLineInterpreterExtensionFactory>(MakeConfig());
    std::shared_ptr<IDataInterpreter> untouched(sentinel, nullptr);
    EXPECT_EQ(factory.CreateInterpreter(u"C:\\a.txt", &untouched), S_FALSE);
    EXPECT_EQ(untouched.use_count(), sentinel.use_count());
}

TEST_F(Registry, DescribesThePlugInByItsRecord)
{
    struct Case {
        const char16_t* type;
        int kind;
    };
    const Case cases[] = {
        {u"textconverter textinterpreter", INTERNAL_IFC::kInterpreterTextConverter},
        {u"textinterpreter", INTERNAL_IFC::kInterpreterTextInterpreter},
        {u"defaultinterpreter", INTERNAL_IFC::kInterpreterDefaultPlugIn},
        {u"ifilter", INTERNAL_IFC::kInterpreterPlugIn},
    };
    for (const Case& c : cases) {
        factory.Register(MakeRegistration(u"x", MakeLibraryRecord(test_modules::kLinesClass, c.type)));
        EXPECT_EQ(factory.GetInfo(u"a.x")->GetType(), c.kind) << std::string(c.type, c.type + 5);
    }

    factory.Register(MakeRegistration(u"x", MakeLibraryRecord(test_modules::kLinesClass)));
    const auto info = factory.GetInfo(u"a.x");
    EXPECT_EQ(info->GetName(), CStringA("Test.Lines"));
    // The CRC-32 of "unique:Test.Lines+version:0+type:1", least significant byte first.
    EXPECT_EQ(info->GetUniqueId(), u"51c848d5");
    EXPECT_TRUE(factory.GetExtensionStatus(u"x")->IsEnabled());

    const auto flagged = MakeRecord({{PREFHOLD::RecordField::ProgID, u"P"},
                                     {PREFHOLD::RecordField::HighFlags, u"3"},
                                     {PREFHOLD::RecordField::LowFlags, u"0x1234"},
                                     {PREFHOLD::RecordField::Enabled, u"false"}});
    EXPECT_EQ(MakeRegistration(u"x", flagged, nullptr, 0, 0)->GetVersion(), 0x30000);
    EXPECT_EQ(MakeRegistration(u"x", flagged, nullptr, 0, 0xFF)->GetVersion(), 0x30034);
    factory.Register(MakeRegistration(u"x", flagged));
    EXPECT_FALSE(factory.GetExtensionStatus(u"x")->IsEnabled());
}

TEST(ExtensionRegistration, LimitsThePlugInToItsFolders)
{
    const auto thunderbird = MakeSettings(u"[FOLDERS]\nThunderbirdFolder=D:\\Tb\n");
    struct Case {
        const char16_t* filter;
        std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings;
        std::vector<std::pair<const char16_t*, bool>> paths;  // empty: no limit
    };
    const Case cases[] = {
        {u"$(ThunderbirdFolders);C:\\Mail",
         thunderbird,
         {{u"d:\\tb\\inbox", true}, {u"C:\\MAIL\\x", true}, {u"e:\\other", false}}},
        // Without a settings store the macro stays and matches no folder.
        {u"$(ThunderbirdFolders)", nullptr, {{u"d:\\tb\\inbox", false}, {u"x$(thunderbirdfolders)y", true}}},
        {u"C:\\Mail;*", thunderbird, {}},
        {u"", thunderbird, {}},
    };
    for (const Case& c : cases) {
        const auto registration = MakeRegistration(
            u"eml",
            MakeRecord({{PREFHOLD::RecordField::ProgID, u"P"}, {PREFHOLD::RecordField::FolderFilter, c.filter}}),
            c.settings);
        const auto accepts = registration->GetFolderFilter();
        EXPECT_EQ(static_cast<bool>(accepts), !c.paths.empty());
        for (const auto& [path, accepted] : c.paths)
            EXPECT_EQ(accepts(path), accepted) << std::u16string(path).size();
    }
}

TEST_F(Registry, SendsTheSettingsInTheOrderOfTheContract)
{
    const auto settings = MakeSettings(
        u"[Options]\nOCRPDFWithText=true\nSearchTrackedChanges=true\nSearchEmailAttachments=true\n"
        u"ExtractLegacyMethodpdf=true\n");
    const auto record = MakeRecord({{PREFHOLD::RecordField::Type, u"textinterpreter"},
                                    {PREFHOLD::RecordField::ProgID, test_modules::kLinesClass},
                                    {PREFHOLD::RecordField::Library, test_modules::kPlugInsModule},
                                    {PREFHOLD::RecordField::SetupInfo, u"setup"}});
    struct Case {
        const char16_t* extension;
        std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings;
        Journal calls;
    };
    const Case cases[] = {
        // OCRPDFWithText, ExtractEmbeddedObjects (true by default) and SearchTrackedChanges: 0x1A.
        {u"doc",
         settings,
         {u"create Test.Lines", u"Initialize", u"SetSearchAttachments -1", u"SetStripHtml 0", u"SetExtractOptions 26",
          u"SetSetupInfo setup", u"SetRegistrationXml xml", u"SetBuildDate 43800"}},
        // The legacy method's key follows the registry's key, which is lower case.
        {u"PDF",
         settings,
         {u"create Test.Lines", u"Initialize", u"SetSearchAttachments -1", u"SetStripHtml 0", u"SetExtractOptions 58",
          u"SetSetupInfo setup", u"SetRegistrationXml xml", u"SetBuildDate 43800"}},
        {u"rtf", nullptr, {u"create Test.Lines", u"Initialize", u"SetBuildDate 43800"}},
    };
    for (const Case& c : cases) {
        factory.Register(MakeRegistration(c.extension, record, c.settings));
        const auto [hr, made] = Create(CStringW(u"C:\\a.") + c.extension);
        EXPECT_EQ(hr, S_OK);
        EXPECT_TRUE(made);
        EXPECT_EQ(TakeJournal(), c.calls);
    }

    factory.Register(MakeRegistration(u"txt", MakeLibraryRecord(test_modules::kPlainLinesClass), settings));
    EXPECT_EQ(Create(u"C:\\a.txt").first, S_OK);
    EXPECT_EQ(TakeJournal(), Journal{u"create Test.PlainLines"});
}

TEST_F(Registry, APlugInThatCannotBeMadeIsLoggedOnceAndGivenUp)
{
    const auto library = [](const char16_t* className) { return MakeLibraryRecord(className); };
    struct Case {
        std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record;
        HRESULT result;
    };
    const Case cases[] = {
        {library(test_modules::kFailInitClass), E_FAIL},
        {library(test_modules::kNullObjectClass), kMissingInput},
        {library(test_modules::kNoMainClass), E_NOINTERFACE},
        {library(u"Test.Unknown"), CLASS_E_CLASSNOTAVAILABLE},
        {MakeRecord({{PREFHOLD::RecordField::ProgID, u"P"}, {PREFHOLD::RecordField::Library, u"WmNoSuchModule.dll"}}),
         E_FAIL},
        {MakeRecord(
             {{PREFHOLD::RecordField::ProgID, u"P"}, {PREFHOLD::RecordField::Library, test_modules::kNoExportModule}}),
         E_FAIL},
        {MakeRecord({{PREFHOLD::RecordField::ProgID, u"P"}, {PREFHOLD::RecordField::Library, u"./WmTestPlugIns.dll"}}),
         E_INVALIDARG},
        {MakeRecord({{PREFHOLD::RecordField::ProgID, u"WmTest.NoSuchClass"}}), CO_E_CLASSSTRING},
        {MakeRecord({{PREFHOLD::RecordField::Type, u"textinterpreter"}}), kMissingInput},
        {nullptr, kMissingInput},
    };
    for (const Case& c : cases) {
        const std::u16string progId = c.record ? c.record->GetProgID() : std::u16string();
        SCOPED_TRACE(std::string(progId.begin(), progId.end()));
        TakeLogTexts();
        factory.Register(MakeRegistration(u"Bad", c.record));
        const auto [hr, made] = Create(u"C:\\a.bad");
        EXPECT_EQ(hr, c.result);
        EXPECT_FALSE(made);
        EXPECT_TRUE(AnyHolds(TakeLogTexts(),
                             u"Extension " + progId + u" (*.bad) could not be loaded. Ignoring for rest of session."));
        EXPECT_FALSE(factory.GetExtensionStatus(u"bad")->IsAvailable());

        const auto [again, none] = Create(u"C:\\b.bad");
        EXPECT_EQ(again, S_OK);
        EXPECT_FALSE(none);
        EXPECT_TRUE(TakeLogTexts().empty());
    }
    // The object that failed to initialise was let go; registering again gives a fresh chance.
    EXPECT_EQ(TakeJournal(), (Journal{u"create Test.FailInit", u"Initialize", u"destroy Test.FailInit"}));
    factory.Register(MakeRegistration(u"bad", library(test_modules::kLinesClass)));
    EXPECT_TRUE(Create(u"C:\\c.bad").second);
}

TEST_F(Registry, MakesAPlugInFromItsLibraryElseByItsProgId)
{
    const auto com = MakeRecord({{PREFHOLD::RecordField::ProgID, test_modules::kComLinesProgId}});
    factory.Register(MakeRegistration(u"com", com));
    EXPECT_EQ(Create(u"C:\\a.com").first, S_OK);
    EXPECT_EQ(TakeJournal().front(), u"create WmTest.ComLines");

    // With a library named, COM is not tried when the library fails.
    const auto both = MakeRecord({{PREFHOLD::RecordField::ProgID, test_modules::kComLinesProgId},
                                  {PREFHOLD::RecordField::Library, u"WmNoSuchModule.dll"}});
    factory.Register(MakeRegistration(u"com", both));
    EXPECT_EQ(Create(u"C:\\a.com").first, E_FAIL);
    EXPECT_FALSE(AnyHolds(TakeJournal(), u"create"));
}

TEST_F(Registry, ThePlugInsAnswerToItsLastSettingIsTheResult)
{
    factory.Register(MakeRegistration(u"q", MakeLibraryRecord(test_modules::kQuietDateClass)));
    const auto [hr, made] = Create(u"C:\\a.q");
    EXPECT_EQ(hr, S_FALSE);
    EXPECT_TRUE(made);
}

TEST_F(Registry, AWrapperIsHandedOutAgainOnlyWhenNobodyUsesIt)
{
    TestFolder folder;
    const CStringW script = folder.Write("a.lin", "1 -1 text\n");
    factory.Register(MakeRegistration(u"lin", MakeLibraryRecord(test_modules::kPlainLinesClass)));

    // Held by a caller: a second plug-in object, which becomes the one kept.
    auto first = Create(script).second;
    auto second = Create(script).second;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    first.reset();
    EXPECT_EQ(TakeJournal(),
              (Journal{u"create Test.PlainLines", u"create Test.PlainLines", u"Close", u"destroy Test.PlainLines"}));

    // Open, the kept wrapper is not reused even when nobody else holds it.
    ASSERT_GE(second->Open(script), 0);
    const IDataInterpreter* open = second.get();
    second.reset();
    auto third = Create(script).second;
    ASSERT_TRUE(third);
    EXPECT_NE(third.get(), open);
    EXPECT_EQ(TakeJournal(), (Journal{u"Open", u"create Test.PlainLines", u"Close", u"destroy Test.PlainLines"}));

    // Closed and free: handed out again without a call to the plug-in.
    const IDataInterpreter* kept = third.get();
    third.reset();
    EXPECT_EQ(Create(script).second.get(), kept);
    EXPECT_TRUE(TakeJournal().empty());
}

}  // namespace

// The IFilter components of registered extensions: looked up in the registry, made per file in this
// process or handed to the extension library as text converters.

#include <gtest/gtest.h>

#include <map>

#include "PlugInTestSupport.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/plugins/ISFilterDataInterpreterFactory.h"
#include "Wordmill/interpret/plugins/ISFilterExtDataInterpreterFactory.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/PathUtil.h"
#include "platform/Filter.h"

namespace {

using namespace plugin_tests;
using INTERNAL_IFC::IDataInterpreter;
using INTERNAL_IFC::IExtensionRegistrationData;

constexpr char kTwoLineScript[] = "chunk 0 hello\nchunk 3 world\n";

std::vector<std::u16string> ReadTexts(IDataInterpreter& interpreter, const CStringW& path)
{
    std::vector<std::u16string> texts;
    EXPECT_EQ(interpreter.Open(path), S_OK);
    const auto line = std::make_shared<CSearchLine>(false);
    while (interpreter.GetNextLine(line) == S_OK)
        texts.push_back(line->TextRecord().GetWideText().str());
    interpreter.Close();
    return texts;
}

std::shared_ptr<IExtensionRegistrationData> FilterRegistration(const std::u16string& extension, BYTE flag = 0)
{
    return MakeRegistration(extension, MakeRecord({{PREFHOLD::RecordField::Type, u"ifilter"}}), nullptr, flag);
}

class InProcessFilters : public ::testing::Test {
protected:
    ~InProcessFilters() override { TakeLogTexts(); }

    CISFilterDataInterpreterFactory factory{MakeConfig()};
    TestFolder folder;
};

TEST_F(InProcessFilters, RegistersTheExtensionsThatHaveAFilter)
{
    constexpr BYTE kCached = 1;
    EXPECT_EQ(factory.Register(FilterRegistration(u"TFS", kCached)), S_OK);
    EXPECT_EQ(factory.Register(FilterRegistration(u"tfs")), S_OK);
    const auto info = factory.GetInfo(u"C:\\a.Tfs");
    ASSERT_TRUE(info);
    // The first registration of an extension stays.
    EXPECT_TRUE(info->GetRegistrationFlag());
    EXPECT_EQ(info->GetDescription(), kStreamFilterDescription);
    EXPECT_EQ(info->GetName(), CStringA("{5B1E2C40-1D0F-4A67-9C11-2E7A610D4B02}"));
    EXPECT_EQ(info->GetType(), INTERNAL_IFC::kInterpreterIFilter);
    // The CRC-32 of "unique:{5B1E2C40-...-2E7A610D4B02}+version:0+type:4", least significant byte first.
    EXPECT_EQ(info->GetUniqueId(), u"69c8ed84");
    EXPECT_TRUE(factory.GetExtensionStatus(u"tfs"));
    EXPECT_FALSE(factory.GetExtensionStatus(u"TFS"));

    // Files without an extension go under "|blank|"; the filter is that of the rest of the key.
    factory.Register(FilterRegistration(std::u16string(kNoExtension) + kStreamFilterExtension));
    EXPECT_TRUE(factory.HasExtension(kNoExtension));
    EXPECT_TRUE(factory.GetInfo(u"C:\\docs.d\\README"));

    factory.Register(FilterRegistration(u"zzz"));
    EXPECT_FALSE(factory.HasExtension(u"zzz"));

    factory.Register(FilterRegistration(kBadClsidExtension));
    ASSERT_TRUE(factory.GetExtensionStatus(kBadClsidExtension));
    EXPECT_FALSE(factory.GetExtensionStatus(kBadClsidExtension)->IsAvailable());
    std::shared_ptr<IDataInterpreter> none;
    EXPECT_EQ(factory.CreateInterpreter(u"C:\\a.tfx", &none), S_OK);
    EXPECT_FALSE(none);
    EXPECT_EQ(factory.Register(nullptr), E_POINTER);
}

TEST_F(InProcessFilters, ReadsADocumentThroughItsFilterByStreamOrByPath)
{
    for (const char16_t* extension : {kStreamFilterExtension, kPathFilterExtension}) {
        factory.Register(FilterRegistration(extension));
        const CStringW path = folder.Write("doc." + std::string(extension, extension + 3), kTwoLineScript);
        std::shared_ptr<IDataInterpreter> interpreter;
        ASSERT_EQ(factory.CreateInterpreter(path, &interpreter), S_OK);
        ASSERT_TRUE(interpreter);
        EXPECT_EQ(ReadTexts(*interpreter, path), (std::vector<std::u16string>{u"hello", u"world"}));
    }
}

TEST_F(InProcessFilters, AFilterThatCannotBeMadeIsLoggedOnceAndGivenUp)
{
    struct Case {
        const char16_t* extension;
        const char16_t* clsid;
        HRESULT result;
    };
    const Case cases[] = {
        {kMissingFilterExtension, u"{5B1E2C40-1D0F-4A67-9C11-2E7A610D4B04}", CLASS_E_CLASSNOTAVAILABLE},
        {kOutsideServerExtension, u"{5B1E2C40-1D0F-4A67-9C11-2E7A610D4B05}", HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
        {kNoExportServerExtension, u"{5B1E2C40-1D0F-4A67-9C11-2E7A610D4B06}", CO_E_ERRORINDLL},
    };
    for (const Case& c : cases) {
        TakeLogTexts();
        factory.Register(FilterRegistration(c.extension));
        const std::u16string path = u"C:\\x." + std::u16string(c.extension);
        std::shared_ptr<IDataInterpreter> interpreter;
        EXPECT_EQ(factory.CreateInterpreter(path, &interpreter), c.result);
        EXPECT_FALSE(interpreter);
        EXPECT_TRUE(AnyHolds(TakeLogTexts(), u"IFilter for *." + std::u16string(c.extension) + u" (" + c.clsid +
                                                 u") could not load with file: " + path +
                                                 u". Ignoring for rest of session."));
        EXPECT_FALSE(factory.GetExtensionStatus(c.extension)->IsAvailable());
        EXPECT_EQ(factory.CreateInterpreter(path, &interpreter), S_OK);
        EXPECT_FALSE(interpreter);
        EXPECT_TRUE(TakeLogTexts().empty());
    }
}

// Records what it is given.
class CRecordingSource final : public IRegisteredInterpreterFactory {
public:
    HRESULT Register(const std::shared_ptr<IExtensionRegistrationData>& registration) override
    {
        registered[registration->GetExtension().str()] = registration;
        return S_OK;
    }
    bool HasExtension(const CStringW& extension) override { return registered.count(extension.str()) != 0; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo(const CStringW&) override { return nullptr; }
    HRESULT CreateInterpreter(const CStringW&, std::shared_ptr<IDataInterpreter>*) override { return S_FALSE; }
    std::shared_ptr<INTERNAL_IFC::IExtensionStatus> GetExtensionStatus(const CStringW&) override { return nullptr; }

    std::map<std::u16string, std::shared_ptr<IExtensionRegistrationData>> registered;
};

TEST(ExternalFilters, ExtensionsWithAFilterBecomeTheExtensionLibrarysTextConverters)
{
    auto made = std::make_unique<CRecordingSource>();
    CRecordingSource& source = *made;
    CISFilterExtDataInterpreterFactory factory(MakeConfig(), std::move(made));

    // The host's record of another type keeps its own class and library: a copy is changed.
    const auto settings = MakeSettings(u"");
    const auto hostRecord = MakeRecord({{PREFHOLD::RecordField::Type, u"textconverter"},
                                        {PREFHOLD::RecordField::ProgID, u"Host.Converter"},
                                        {PREFHOLD::RecordField::Library, u"Host.dll"}});
    const auto hostRegistration = MakeRegistration(kStreamFilterExtension, hostRecord, settings, 1);
    EXPECT_EQ(factory.Register(hostRegistration), S_OK);
    const auto copied = source.registered.at(kStreamFilterExtension);
    EXPECT_NE(copied, hostRegistration);
    EXPECT_EQ(copied->GetProgID(), u"Plugbay.ExternalIFilterMgr");
    EXPECT_EQ(copied->GetLibrary(), u"Plugbay.dll");
    EXPECT_TRUE(copied->GetRegistrationFlag());
    EXPECT_EQ(copied->GetConfigDataMgr(), settings);
    EXPECT_EQ(hostRecord->GetProgID(), u"Host.Converter");
    EXPECT_TRUE(factory.HasExtension(kStreamFilterExtension));

    // An "ifilter" record is the extension library's own and is changed in place.
    const auto filterRegistration = FilterRegistration(kPathFilterExtension);
    EXPECT_EQ(factory.Register(filterRegistration), S_OK);
    EXPECT_EQ(source.registered.at(kPathFilterExtension), filterRegistration);
    EXPECT_EQ(filterRegistration->GetLibrary(), u"Plugbay.dll");

    EXPECT_EQ(factory.Register(FilterRegistration(u"zzz")), S_FALSE);
    EXPECT_EQ(factory.Register(MakeRegistration(kMissingFilterExtension, nullptr)), kMissingInput);
    EXPECT_EQ(source.registered.size(), 2U);

    CISFilterExtDataInterpreterFactory withoutConverters(MakeConfig(), nullptr);
    EXPECT_EQ(withoutConverters.Register(FilterRegistration(kStreamFilterExtension)), S_FALSE);
    EXPECT_FALSE(withoutConverters.HasExtension(kStreamFilterExtension));
}

}  // namespace

/*
 * Prepares the surroundings of the plug-in tests and gives them access to what the modules and the
 * host recorded. A registry hive is composed as text and installed before the first test runs, so
 * that lookups by extension or CLSID lead to the test modules. Records are built by writing
 * settings text and loading it through the host's own list loader, not by filling objects
 * directly. The journal and the log are program-wide and are emptied by each successful read, so a
 * test that needs a clean start must take them once beforehand.
 */
#include "PlugInTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Wordmill/interpret/plugins/LibraryMgr.h"
#include "platform/Filter.h"
#include "platform/Library.h"
#include "platform/Registry.h"

namespace plugin_tests {
namespace {

using test_modules::kFiltersModule;
using test_modules::kNoExportModule;
using test_modules::kPlugInsModule;

// A persistent handler's CLSID differs from its filter's in the last byte.
inline constexpr BYTE kHandlerMark = 0x80;

// StringFromGUID2 writes the braces too, which is the form that CLSID keys and values have in the
// registry.
std::u16string Text(REFGUID guid)
{
    WCHAR text[kGuidTextBufferLength];
    StringFromGUID2(guid, text, kGuidTextBufferLength);
    return text;
}

// Writes one key with its default value, which "@" stands for. Nothing is escaped here: a
// backslash inside a value must arrive doubled, while those in the key stay single.
std::u16string Section(const std::u16string& key, const std::u16string& value)
{
    return u"[Software\\Classes\\" + key + u"]\n@=" + value + u"\n";
}

std::u16string Server(REFCLSID clsid, const std::u16string& module)
{
    return Section(u"CLSID\\" + Text(clsid) + u"\\InprocServer32", module);
}

// Two keys form the chain that a filter lookup follows: the extension names a persistent handler,
// and the handler's entry for IID_IFilter names the filter. For "tfs" the first key is
// ".tfs\PersistentHandler". The filter's server is not written here and needs its own Server call.
std::u16string FilterOf(const std::u16string& extension, REFCLSID filter)
{
    GUID handler = filter;
    // Sets the top bit of the last byte: kOutsideServerClsid ends in 0x05, so its handler ends in
    // 0x85. A filter whose last byte already had this bit would become its own handler, so new
    // test CLSIDs must end below 0x80.
    handler.Data4[7] |= kHandlerMark;
    return Section(u"." + extension + u"\\PersistentHandler", Text(handler)) +
           Section(u"CLSID\\" + Text(handler) + u"\\PersistentAddinsRegistered\\" + Text(IID_IFilter), Text(filter));
}

// Keeps the low byte of each unit, which equals UTF-8 just for characters below 0x80. Hive texts
// must stay within that range.
std::string Utf8(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t ch : text)
        bytes += static_cast<char>(ch);  // the hive is ASCII
    return bytes;
}

// The test modules' classes and filters, in the user's hive for the whole program.
class CTestRegistry final : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The classes need a Server entry besides their FilterOf chain. The last two sections
        // spell out the chain for kBadClsidExtension by hand, because FilterOf takes a real CLSID
        // and could not produce the malformed one.
        const std::u16string hive =
            Section(std::u16string(test_modules::kComLinesProgId) + u"\\CLSID", Text(test_modules::kComLinesClsid)) +
            Server(test_modules::kComLinesClsid, kPlugInsModule) +
            Server(test_modules::kStreamFilterClsid, kFiltersModule) +
            Section(u"CLSID\\" + Text(test_modules::kStreamFilterClsid), kStreamFilterDescription) +
            Server(test_modules::kPathFilterClsid, kFiltersModule) +
            Server(test_modules::kMissingFilterClsid, kFiltersModule) +
            // A doubled backslash in a value is one backslash.
            Server(kOutsideServerClsid, u"..\\\\" + std::u16string(kFiltersModule)) +
            Server(kNoExportServerClsid, kNoExportModule) +
            FilterOf(kStreamFilterExtension, test_modules::kStreamFilterClsid) +
            FilterOf(kPathFilterExtension, test_modules::kPathFilterClsid) +
            FilterOf(kMissingFilterExtension, test_modules::kMissingFilterClsid) +
            FilterOf(kOutsideServerExtension, kOutsideServerClsid) +
            FilterOf(kNoExportServerExtension, kNoExportServerClsid) +
            Section(std::u16string(u".") + kBadClsidExtension + u"\\PersistentHandler", u"{handler}") +
            Section(u"CLSID\\{handler}\\PersistentAddinsRegistered\\" + Text(IID_IFilter), u"not a CLSID");
        const auto path = folder_.Posix() / "user.ini";
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is passed on.
        std::ofstream(path, std::ios::binary) << Utf8(hive);
        SetRegistryHiveFiles("", path.string());
    }
    // Undoes the installation while folder_, which holds the hive file, still exists.
    void TearDown() override { ResetRegistryHiveFiles(); }

private:
    TestFolder folder_;
};

// The initializer runs before main, so the environment is registered in time for the test run.
// GoogleTest takes ownership of the object, hence no delete.
[[maybe_unused]] ::testing::Environment* const theRegistry = ::testing::AddGlobalTestEnvironment(new CTestRegistry);

}  // namespace

std::shared_ptr<PREFHOLD::IConfigStore> MakeSettings(const std::u16string& text)
{
    std::shared_ptr<PREFHOLD::IConfigStore> store;
    PREFHOLD::CreateBlankConfigDataMgr(&store);
    store->LoadFromString(text);
    return store;
}

std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> MakeRecord(const std::vector<Field>& fields)
{
    // The number makes this the first interpreter section of the list, and each field becomes one
    // key=value line below it. Values go in as they are, so they must not contain line breaks.
    std::u16string text = u"[" + std::u16string(PREFHOLD::kConfigInterpreterSection) + u"1]\n";
    for (const auto& [key, value] : fields)
        text.append(key).append(u"=").append(value).append(u"\n");
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreterList> list;
    PREFHOLD::LoadCurrentConfigInterpreterList(MakeSettings(text), &list);
    std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record;
    // The record stays null when the loader takes nothing from the text.
    if (list->GetCount() > 0)
        list->GetAt(0, &record);
    return record;
}

std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> MakeLibraryRecord(const std::u16string& className,
                                                                    const std::u16string& type)
{
    return MakeRecord({{PREFHOLD::RecordField::Type, type},
                       {PREFHOLD::RecordField::ProgID, className},
                       {PREFHOLD::RecordField::Library, kPlugInsModule}});
}

// The record may be null, as in the tests that register just an IFilter. The pointers are taken by
// value and moved on, so a caller's own copy stays usable.
std::shared_ptr<INTERNAL_IFC::IExtensionRegistrationData> MakeRegistration(
    const std::u16string& extension, std::shared_ptr<INTERNAL_IFC::IConfigInterpreter> record,
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> settings, BYTE flag, int versionMask)
{
    return std::make_shared<CExtensionRegistrationData>(CStringW(extension), std::move(record), std::move(settings),
                                                        flag, versionMask);
}

// Passes a default-constructed cache maker, where the search fixture gives a lambda that returns
// its cache.
std::shared_ptr<CDataInterpreterConfig> MakeConfig(int maxLineLength)
{
    constexpr int kTranslationOptions = 7;
    return std::make_shared<CDataInterpreterConfig>(kTranslationOptions, false, maxLineLength, true, false,
                                                    ItemCacheMaker());
}

std::vector<std::u16string> TakeJournal()
{
    // The journal lives inside the module and is reached through an exported function that returns
    // its address. The exchange moves the entries out and leaves an empty list there.
    const auto journal = reinterpret_cast<test_modules::JournalFunction>(
        GetProcAddress(GetLibrary(kPlugInsModule), test_modules::kJournalExport));
    // A marker instead of an empty list: a test that expects no calls then fails, rather than
    // passing because the journal could not be reached.
    if (!journal)
        return {u"<no journal>"};
    return std::exchange(*journal(), {});
}

std::vector<std::u16string> TakeLogTexts()
{
    std::shared_ptr<INTERNAL_IFC::IUnknownMgr> service;
    PREFHOLD::GetGlobalMgr(nullptr)->GetMgr(&service, INTERNAL_IFC::kLogMgrId);
    std::shared_ptr<INTERNAL_IFC::ILog> log;
    // Casting a null pointer gives null again, so a missing service, manager or log ends in the
    // marker below and needs no check of its own.
    if (const auto logMgr = std::dynamic_pointer_cast<INTERNAL_IFC::ILogMgr>(service))
        logMgr->GetLog(&log);
    const auto hostLog = std::dynamic_pointer_cast<PREFHOLD::IHostLog>(log);
    if (!hostLog)
        return {u"<no log>"};
    std::vector<std::u16string> texts;
    for (const PREFHOLD::LogEntry& entry : hostLog->GetEntries())
        texts.push_back(entry.text);
    // Cleared after the texts have been copied; the next call then returns just what was logged
    // from here on.
    hostLog->Clear();
    return texts;
}

// Looks for a substring, with case respected. An empty list gives false.
bool AnyHolds(const std::vector<std::u16string>& texts, const std::u16string& part)
{
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::u16string& text) { return text.find(part) != std::u16string::npos; });
}

}  // namespace plugin_tests

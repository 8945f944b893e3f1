/*
 * Tests the plug-in records and the filter table that are built from ini-style settings text.
 * Settings() parses a text into a store, Records() turns the store into a list and At() takes one
 * record from it. The plug-in tests load kTwoPlugins anew, so a record changed in one test does
 * not reach another. The filter test feeds the same kind of store to CreateFilterMgr.
 */
#include "HostTestSupport.h"
#include "Prefhold.h"

namespace {

using INTERNAL_IFC::IConfigInterpreter;
using INTERNAL_IFC::IConfigInterpreterList;

// The helpers that return a value use EXPECT because the ASSERT macros need a function returning
// void. A failure is recorded and the code goes on.
std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> Settings(const std::u16string& text)
{
    std::shared_ptr<INTERNAL_IFC::IConfigDataMgr> store;
    EXPECT_EQ(PREFHOLD::CreateBlankConfigDataMgr(&store), S_OK);
    store->LoadFromString(text);
    return store;
}

// Settings may be null, which gives an empty list and still S_OK.
std::shared_ptr<IConfigInterpreterList> Records(const std::shared_ptr<INTERNAL_IFC::IConfigDataMgr>& settings)
{
    std::shared_ptr<IConfigInterpreterList> list;
    EXPECT_EQ(PREFHOLD::LoadCurrentConfigInterpreterList(settings, &list), S_OK);
    return list;
}

std::shared_ptr<IConfigInterpreter> At(IConfigInterpreterList& list, int index)
{
    std::shared_ptr<IConfigInterpreter> record;
    EXPECT_EQ(list.GetAt(index, &record), S_OK);
    return record;
}

// The sections stand out of order on purpose. Plugin2 has neither Type nor ProgID and yields no
// record, while Plugin3 has a Type but no ProgID and does yield one. Plugin1 carries the awkward
// values: a second equals sign, an empty value, XML special characters and a hexadecimal number.
constexpr char16_t kTwoPlugins[] =
    u"[Plugin3]\n"
    u"Type=ifilter\n"
    u"Extensions=doc\n"
    u"[Plugin1]\n"
    u"Type=textconverter\n"
    u"ProgID=Sample.PdfText\n"
    u"Library=SamplePdf.dll\n"
    u"Extensions=pdf,xps\n"
    u"FolderFilter=$(ThunderbirdFolders);C:\\Mail\n"
    u"SetupInfo=mode=fast\n"
    u"Converter=\n"
    u"Value=R&D <1>\n"
    u"HighFlags=3\n"
    u"LowFlags=0x1234\n"
    u"KeepText=yes\n"
    u"Enabled=false\n"
    u"[Plugin2]\n"
    u"Extensions=orphan\n"
    u"[Plugin300]\n"
    u"ProgID=Beyond.Limit\n";

TEST(PluginRecords, AreReadFromTheSettingsInTheOrderOfTheirNumbers)
{
    const auto list = Records(Settings(kTwoPlugins));
    ASSERT_EQ(list->GetCount(), 2) << "a section naming no plug-in, and one past the limit, are no records";
    // The index is the position in the list and not the section number: 0 is Plugin1 and 1 is
    // Plugin3.
    const auto pdf = At(*list, 0);
    EXPECT_EQ(pdf->GetType(), u"textconverter");
    EXPECT_EQ(pdf->GetProgID(), u"Sample.PdfText");
    EXPECT_EQ(pdf->GetLibrary(), u"SamplePdf.dll");
    EXPECT_EQ(pdf->GetExtensions(), u"pdf,xps");
    EXPECT_EQ(pdf->GetFolderFilter(), u"$(ThunderbirdFolders);C:\\Mail");
    // The line is split at its first equals sign, so the value may hold more of them.
    EXPECT_EQ(pdf->GetSetupInfo(), u"mode=fast");
    EXPECT_EQ(pdf->GetConverterValue(), u"");
    EXPECT_EQ(pdf->GetRecordValue(), u"R&D <1>");
    EXPECT_EQ(pdf->GetHighFlags(), 3);
    EXPECT_EQ(pdf->GetLowFlags(), 0x1234);
    EXPECT_TRUE(pdf->ShouldKeepText());
    EXPECT_FALSE(pdf->IsEnabled());

    const auto ifilter = At(*list, 1);
    EXPECT_EQ(ifilter->GetType(), u"ifilter");
    EXPECT_EQ(ifilter->GetProgID(), u"");
    EXPECT_TRUE(ifilter->IsEnabled()) << "enabled unless the settings say otherwise";
    EXPECT_FALSE(ifilter->ShouldKeepText());

    std::shared_ptr<IConfigInterpreter> none;
    // With two records, 2 is the first index past the end. A refused index leaves the out pointer
    // empty.
    EXPECT_EQ(list->GetAt(2, &none), E_INVALIDARG);
    EXPECT_EQ(list->GetAt(-1, &none), E_INVALIDARG);
    EXPECT_FALSE(none);
    EXPECT_EQ(Records(nullptr)->GetCount(), 0);
}

TEST(PluginRecords, ChangeInPlaceWhileACloneStaysApart)
{
    const auto list = Records(Settings(kTwoPlugins));
    // This is the record of Plugin3, which has neither a ProgID nor a library, so a value leaking
    // back from the clone would show.
    const auto original = At(*list, 1);
    const auto copy = original->Clone();
    copy->SetProgID(u"Plugbay.ExternalIFilterMgr");
    copy->SetLibrary(u"Plugbay.dll");
    EXPECT_EQ(original->GetProgID(), u"");
    EXPECT_EQ(copy->GetLibrary(), u"Plugbay.dll");
    // The clone starts with the values of its original; setting two of them leaves the others as
    // they were.
    EXPECT_EQ(copy->GetExtensions(), u"doc");

    original->SetLibrary(u"Other.dll");
    EXPECT_EQ(At(*list, 1)->GetLibrary(), u"Other.dll") << "the list hands out the record itself";
}

TEST(PluginRecords, WriteThemselvesAsXml)
{
    const auto record = At(*Records(Settings(kTwoPlugins)), 0);
    // The elements come in a fixed order, and an empty value is still written as a pair of tags.
    // Flags are written in decimal whatever the settings used: 0x1234 becomes 4660.
    EXPECT_EQ(record->ToXml(),
              u"<Interpreter><Type>textconverter</Type><ProgID>Sample.PdfText</ProgID>"
              u"<Library>SamplePdf.dll</Library><Extensions>pdf,xps</Extensions>"
              u"<FolderFilter>$(ThunderbirdFolders);C:\\Mail</FolderFilter><SetupInfo>mode=fast</SetupInfo>"
              u"<Converter></Converter><Value>R&amp;D &lt;1&gt;</Value><HighFlags>3</HighFlags>"
              u"<LowFlags>4660</LowFlags><KeepText>true</KeepText><Enabled>false</Enabled></Interpreter>");

    // What XML cannot hold as it stands: a CR, control characters, a lone surrogate.
    record->SetProgID(std::u16string(u"a\rb\x01"
                                     u"c") +
                      u"\xD800" + u"d\U0001F600");
    // The CR is written as a character reference because an XML parser would turn a bare one into
    // a line feed. The control character and the lone surrogate each become U+FFFD, while the
    // proper pair of U+1F600 is kept. The input literal is broken after \x01 and \xD800 because
    // the c and d that follow would otherwise be read as further hex digits.
    const std::u16string xml = record->ToXml();
    EXPECT_NE(xml.find(u"<ProgID>a&#13;b\uFFFDc\uFFFDd\U0001F600</ProgID>"), std::u16string::npos);
}

TEST(FilterRegistry, ListsTheIFiltersOfTheSettingsAndNoneByDefault)
{
    const auto settings = Settings(
        u"[IFilters]\n"
        u"pdf={4C904448-74A9-11D0-AF6E-00C04FD8DC02}\n"
        u"[IFilterInfo]\n"
        u"pdf=Sample PDF filter\n");
    std::shared_ptr<INTERNAL_IFC::IFilterMgr> filters;
    ASSERT_EQ(PREFHOLD::CreateFilterMgr(&filters, settings), S_OK);
    struct Case {
        const char16_t* extension;
        const char16_t* clsid;
        const char16_t* info;
    };
    // Extensions are looked up without regard to case or a leading dot. An unknown or empty
    // extension is no error: it succeeds with empty texts.
    const Case cases[] = {
        {u"pdf", u"{4C904448-74A9-11D0-AF6E-00C04FD8DC02}", u"Sample PDF filter"},
        {u"PDF", u"{4C904448-74A9-11D0-AF6E-00C04FD8DC02}", u"Sample PDF filter"},
        {u".pdf", u"{4C904448-74A9-11D0-AF6E-00C04FD8DC02}", u"Sample PDF filter"},
        {u"doc", u"", u""},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hosttest::Narrow(c.extension));
        // Filled beforehand so that a miss which left the output untouched would be noticed.
        std::u16string clsid = u"stale", info = u"stale";
        EXPECT_EQ(filters->GetFilterCLSID(c.extension, &clsid, 0), S_OK);
        EXPECT_EQ(filters->GetFilterInfo(c.extension, &info), S_OK);
        EXPECT_EQ(clsid, c.clsid);
        EXPECT_EQ(info, c.info);
    }

    ASSERT_EQ(PREFHOLD::CreateFilterMgr(&filters, Settings(u"")), S_OK);
    std::u16string clsid;
    // With nothing configured the call still returns S_OK, so a caller recognises a miss by the
    // empty class id and not by the HRESULT.
    EXPECT_EQ(filters->GetFilterCLSID(u"pdf", &clsid, 1), S_OK);
    EXPECT_EQ(clsid, u"");
}

}  // namespace

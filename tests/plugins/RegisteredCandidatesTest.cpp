// The interpreter factory over the library's own sources: IFilters before and after the plug-ins,
// the default plug-in, and a candidate that fails giving way to the next.

#include <gtest/gtest.h>

#include "PlugInTestSupport.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/interpret/plugins/PlugInInterpreterFactories.h"
#include "Wordmill/linelist/SearchLine.h"
#include "wordmill/CreateType.h"
#include "wordmill/TextLibData.h"

namespace {

using namespace plugin_tests;
using INTERNAL_IFC::IDataInterpreter;
using INTERNAL_IFC::kIFilterListAfterPlugIns;
using INTERNAL_IFC::kIFilterListBeforePlugIns;
using INTERNAL_IFC::kPassFirst;
using INTERNAL_IFC::kPassSecond;
using Texts = std::vector<std::u16string>;

// Both a filter script and a line script: each reader takes its own lines.
constexpr char kDocument[] = "chunk 0 filter text\n1 -1 plug-in text\n";

// Any non-negative result of Open is accepted. One line object is reused for all lines, so its
// text is copied out before the next read. A read error ends the loop just as the end of the file
// does and shows up as missing texts.
Texts ReadTexts(IDataInterpreter& interpreter, const CStringW& path)
{
    Texts texts;
    EXPECT_GE(interpreter.Open(path), 0);
    const auto line = std::make_shared<CSearchLine>(false);
    while (interpreter.GetNextLine(line) == S_OK)
        texts.push_back(line->TextRecord().GetWideText().str());
    interpreter.Close();
    return texts;
}

// Works on the factory directly, without a search around it, so a test can tell which candidate
// was chosen and what each pass holds.
class Candidates : public ::testing::Test {
protected:
    Candidates()
    {
        config->SetInProcessIFilters(true);
        factory = std::make_unique<CDataInterpreterFactory>(config, MakePlugInInterpreterFactories(config, nullptr));
    }
    // Takes away whatever the candidates logged, so that it does not reach the next test.
    ~Candidates() override { TakeLogTexts(); }

    // Writes the document with both scripts under the given extension, so the text that comes back
    // tells which reader was chosen. The extension must have at least three characters, and
    // exactly three are used: "tfs" gives doc.tfs.
    Texts ReadRegistered(const char16_t* extension)
    {
        const CStringW path = folder.Write("doc." + std::string(extension, extension + 3), kDocument);
        std::shared_ptr<IDataInterpreter> interpreter;
        const HRESULT hr = factory->CreateRegistered(path, &interpreter, nullptr);
        // S_FALSE means that no candidate was found and is no error; S_OK must come with an
        // interpreter.
        EXPECT_EQ(hr, interpreter ? S_OK : S_FALSE);
        // The marker keeps "no interpreter" apart from an interpreter that read no lines.
        return interpreter ? ReadTexts(*interpreter, path) : Texts{u"<none>"};
    }

    std::shared_ptr<CDataInterpreterConfig> config = MakeConfig();
    std::unique_ptr<CDataInterpreterFactory> factory;
    TestFolder folder;
};

// One registration serves both calls: the filter side goes by its extension, the plug-in side by
// its record.
TEST_F(Candidates, AnIFilterOfTheFirstListComesBeforeThePlugIn)
{
    const auto plugIn = MakeRegistration(kStreamFilterExtension, MakeLibraryRecord(test_modules::kPlainLinesClass));
    EXPECT_EQ(factory->RegisterIFilter(plugIn, kIFilterListBeforePlugIns), S_OK);
    EXPECT_EQ(factory->RegisterInterpreter(plugIn), S_OK);
    // Filter and plug-in stay registered side by side, one per pass; neither replaces the other.
    EXPECT_NE(factory->FindFactory(kStreamFilterExtension, kPassFirst),
              factory->FindFactory(kStreamFilterExtension, kPassSecond));
    EXPECT_EQ(ReadRegistered(kStreamFilterExtension), Texts{u"filter text"});
    EXPECT_EQ(factory->RegisterIFilter(MakeRegistration(u"zzz", nullptr), kIFilterListBeforePlugIns), S_FALSE);
}

// The extension is looked at first. "zzz" has no filter and gives S_FALSE even with an invalid
// list, while the same list is refused for an extension that has one.
TEST_F(Candidates, TheListIsCheckedOnlyForAnExtensionThatHasAnIFilter)
{
    constexpr int kNoSuchList = 2;
    struct Case {
        const char16_t* extension;
        int list;
        HRESULT result;
    };
    const Case cases[] = {
        // extension             list                      result
        {kStreamFilterExtension, kIFilterListAfterPlugIns, S_OK},
        {kPathFilterExtension, kNoSuchList, kInconsistentData},
        {u"zzz", kNoSuchList, S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension, c.extension + 3));
        EXPECT_EQ(factory->RegisterIFilter(MakeRegistration(c.extension, nullptr), c.list), c.result);
        // S_FALSE also counts as success for an HRESULT, so the comparison is with S_OK: just that
        // result leaves an interpreter behind.
        EXPECT_EQ(factory->HasInterpreter(c.extension), c.result == S_OK);
    }
}

// The filter is registered first and still comes second, so the list decides the order and not the
// sequence of the calls.
TEST_F(Candidates, AnIFilterOfTheSecondListComesAfterIt)
{
    const auto plugIn = MakeRegistration(kPathFilterExtension, MakeLibraryRecord(test_modules::kPlainLinesClass));
    EXPECT_EQ(factory->RegisterIFilter(plugIn, kIFilterListAfterPlugIns), S_OK);
    EXPECT_EQ(factory->RegisterInterpreter(plugIn), S_OK);
    EXPECT_EQ(ReadRegistered(kPathFilterExtension), Texts{u"plug-in text"});
}

// Registering succeeds because the registry names a filter for this extension; that its class
// cannot be made matters when a file is to be read.
TEST_F(Candidates, AnIFilterThatCannotBeMadeGivesWayToThePlugIn)
{
    const auto plugIn = MakeRegistration(kMissingFilterExtension, MakeLibraryRecord(test_modules::kPlainLinesClass));
    EXPECT_EQ(factory->RegisterIFilter(plugIn, kIFilterListBeforePlugIns), S_OK);
    EXPECT_EQ(factory->RegisterInterpreter(plugIn), S_OK);
    EXPECT_EQ(ReadRegistered(kMissingFilterExtension), Texts{u"plug-in text"});
    // Availability is kept per pass: the filter of the first pass is marked as unavailable, while
    // the plug-in of the second stays usable.
    EXPECT_FALSE(factory->GetExtensionStatus(kMissingFilterExtension, kPassFirst)->IsAvailable());
    EXPECT_TRUE(factory->GetExtensionStatus(kMissingFilterExtension, kPassSecond)->IsAvailable());
}

// A default plug-in is left out of the registered candidates, so CreateRegistered finds nothing
// for "dfl". It comes into play through CreateDefault, where it reads its script line instead of
// the file being delivered as plain text.
TEST_F(Candidates, ADefaultPlugInIsNoCandidateButReadsInPlaceOfThePlainText)
{
    EXPECT_EQ(factory->RegisterDefaultInterpreter(
                  MakeRegistration(u"dfl", MakeLibraryRecord(test_modules::kPlainLinesClass, u"defaultinterpreter"))),
              S_OK);
    EXPECT_FALSE(factory->HasInterpreter(u"dfl"));
    EXPECT_EQ(ReadRegistered(u"dfl"), Texts{u"<none>"});
    const CStringW path = folder.Write("doc.dfl", kDocument);
    std::shared_ptr<IDataInterpreter> interpreter;
    ASSERT_EQ(factory->CreateDefault(path, &interpreter), S_OK);
    EXPECT_EQ(ReadTexts(*interpreter, path), Texts{u"plug-in text"});
}

}  // namespace

/*
 * Runs documents through CDataConverterInterpreter and checks the text that comes out, the log
 * entries and the files left behind. Each document is a small script: the test module's text
 * converter obeys its directive lines and writes the others as text, with meta data naming any
 * embedded or attached files. Tests take one of two routes, either the whole path through the text
 * object with Load, or an interpreter of their own that is opened and then read line by line.
 * Embedded and attached files must be written before the document that names them is opened,
 * because the converter copies them during the conversion.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ConvertTestSupport.h"
#include "LanguageIds.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/frame/LocalizedString.h"
#include "Wordmill/interpret/convert/DataConverterInterpreter.h"
#include "Wordmill/interpret/plugins/ExtensionRegistrationData.h"
#include "Wordmill/interpret/plugins/LibraryMgr.h"
#include "Wordmill/interpret/plugins/PlugInInterpreterFactories.h"
#include "Wordmill/interpret/text/TextLibData.h"
#include "Wordmill/linelist/SearchLine.h"
#include "common/LogCapture.h"
#include "text/search/SearchFakes.h"
#include "text/tools/ToolsTestSupport.h"
#include "wordmill/CreateType.h"
#include "wordmill/OpenFile.h"

using converttest::Progress;
using hosttest::ScratchFolder;

namespace {

constexpr char16_t kDocumentExtension[] = u"tcv";

// The label brings its own line breaks on both sides, so expected texts that use it add none
// around it.
std::u16string Label(std::u16string_view name)
{
    return u"\r\n**** " + std::u16string(GetLocalizedString(TextId::Attachment)) + u" - " + std::u16string(name) +
           u" ****\r\n";
}

// Unlike Label this has no line breaks; the ref is the marker as it stood in the text, such as
// P-1#.
std::u16string UnreadLabel(std::u16string_view ref)
{
    return std::u16string(GetLocalizedString(TextId::EmbeddedFile)) + u": " + std::u16string(ref) + u" (" +
           GetLocalizedString(TextId::SeverityError) + u")";
}

// Cancelled from the query after the given number on.
class CancelledAfter final : public INTERNAL_IFC::IRunningStatus {
public:
    explicit CancelledAfter(int queries) : left_(queries) {}
    // With a start value of 1 the first query leaves 0 and answers false, the second leaves -1 and
    // answers true, as do the queries after it.
    bool IsCancelled() override { return --left_ < 0; }

private:
    int left_;
};

// Counts matches that do not overlap. The part must not be empty, because the search moves on by
// its length.
size_t Occurrences(std::u16string_view text, std::u16string_view part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::u16string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A text object whose files of extension tcv are read by the test module's text converter, and the
// documents of one test in a scratch folder. Every test leaves the temporary folder as it found it.
class DataConverterInterpreterTest : public ::testing::Test {
protected:
    // config_ is declared before text_, so it is ready when text_ and the factories take it.
    // Swapping the two members would pass on a pointer that is not constructed yet.
    DataConverterInterpreterTest()
        : config_(search_fakes::Config()),
          text_(config_, MakePlugInInterpreterFactories(config_, &MakeTextConverterSource))
    {
        converttest::RegisterTestTextConverter(text_, kDocumentExtension);
    }
    // Runs after the locals of the test body are gone but while text_ still exists, so a file that
    // is held until the text object is destroyed counts as left behind.
    void TearDown() override { EXPECT_EQ(toolstest::TempFolderFiles(), std::vector<std::string>()); }

    CStringW Document(const std::string& name, const std::string& lines)
    {
        folder_.Write(name, lines);
        return CStringW(folder_.Windows(name));
    }

    // The whole text as the text object loads it through the converter.
    std::u16string Load(const CStringW& path, INTERNAL_IFC::IWorkProgress* progress = nullptr)
    {
        std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
        const HRESULT hr =
            text_.LoadTextWithCreateType(nullptr, path, INTERNAL_IFC::kCreateRegisteredOnly, &file, progress);
        // A failed load becomes a text that no test expects, so it shows up as a plain mismatch
        // instead of a null access.
        return file && SUCCEEDED(hr) ? file->GetText().str() : u"<failed>";
    }

    // An interpreter of its own over a new plug-in object, reading through the text object when asked.
    std::unique_ptr<CDataConverterInterpreter> MakeInterpreter(bool withParent = true)
    {
        IUnknown* object = nullptr;
        EXPECT_EQ(CreateFromLibrary(test_converters::kModule, test_converters::kTextConverterClass, &object), S_OK);
        const auto unknown = CComPtr<IUnknown>::Adopt(object);
        CComPtr<IExtTextConverter> plugIn;
        EXPECT_EQ(plugIn.QueryFrom(unknown.get()), S_OK);
        auto interpreter = std::make_unique<CDataConverterInterpreter>(plugIn, config_, nullptr, false);
        // Without the parent service the interpreter has nothing to read embedded documents with,
        // and a composite document keeps its markers.
        if (withParent)
            interpreter->SetParentService(&text_);
        return interpreter;
    }

    static std::u16string ReadLines(INTERNAL_IFC::IDataInterpreter& interpreter)
    {
        std::u16string text;
        // One line object serves all reads, so its text is copied out before the next call. The
        // bar after each line makes the line ends visible in the expected strings.
        const auto line = std::make_shared<CSearchLine>(false);
        while (interpreter.GetNextLine(line) == S_OK)
            text += line->TextRecord().GetWideText().str() + u"|";
        return text;
    }

    ScratchFolder folder_;
    std::shared_ptr<CDataInterpreterConfig> config_;
    CTextLibData text_;
};

TEST_F(DataConverterInterpreterTest, TextWithoutMetaDataIsReadAsThePlugInWroteIt)
{
    // The script has bare line feeds; the converter splits on them and ends each line with a
    // carriage return and line feed.
    EXPECT_EQ(Load(Document("plain.tcv", "first line\nsecond\n")), u"first line\r\nsecond\r\n");
}

TEST_F(DataConverterInterpreterTest, ACompositeDocumentGetsItsEmbeddedTextsInPlaceAndItsAttachmentsAfter)
{
    Document("inner.tcv", "inner words\n");
    Document("notes.txt", "zebra notes");
    // The embed line becomes the marker P-1# in the text and an entry named Budget, while the
    // attach line adds an entry without a marker. Budget therefore replaces its marker between A
    // and B, and notes has no place in the text and follows at the end.
    const CStringW path = Document("main.tcv", "A\nembed Budget inner.tcv\nB\np-1#\nP-9#\nattach notes notes.txt\n");
    const auto interpreter = MakeInterpreter();
    ASSERT_EQ(interpreter->Open(path), S_OK);
    // Markers compare exactly: p-1# and the unknown P-9# stay as they were.
    EXPECT_EQ(ReadLines(*interpreter), u"A|**** " + std::u16string(GetLocalizedString(TextId::Attachment)) +
                                           u" - Budget ****|inner words|B|p-1#|P-9#|**** " +
                                           GetLocalizedString(TextId::Attachment) + u" - notes ****|zebra notes|");

    std::shared_ptr<INTERNAL_IFC::ITempFile> textFile;
    ASSERT_EQ(interpreter->GetTextFile(&textFile), S_OK);
    std::string posix;
    ASSERT_TRUE(WindowsPathToPosix(textFile->GetPath(), &posix));
    // These bytes are the UTF-16 little-endian byte order mark. The converter writes plain bytes
    // without one, so the mark shows that the text file is the one the merge produced.
    EXPECT_EQ(converttest::ReadPosixFile(posix).substr(0, 2), "\xFF\xFE");
    // The extracted files went right after the merge; the text file and the plug-in's meta data stay
    // until the next open, for the text cache to take after closing.
    interpreter->Close();
    EXPECT_EQ(toolstest::TempFolderFiles().size(), 2u);
}

TEST_F(DataConverterInterpreterTest, OnlyACompositeConversionIsMergedAndTheExtractedFilesGoAlways)
{
    Document("inner.tcv", "inner words\n");
    struct Case {
        const char* type;  // the "type" line
        bool logged;       // "Embedded docs found in non-composite type conversion."
    };
    // The type line replaces the converter's default of composite. A dash leaves the attribute out
    // of the meta data, and the capital C shows that the type is compared with case.
    const Case cases[] = {{"type intermediate", false}, {"type -", true}, {"type Composite", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const CStringW path = Document("main.tcv", std::string("A\nembed Budget inner.tcv\n") + c.type + "\n");
        // A new capture for each case keeps an entry logged by one case from satisfying the next.
        LogCapture log;
        EXPECT_EQ(Load(path), u"A\r\nP-1#\r\n");
        const auto entries = log.Entries();
        EXPECT_EQ(std::any_of(entries.begin(), entries.end(),
                              [](const PREFHOLD::LogEntry& entry) {
                                  return entry.text == u"Embedded docs found in non-composite type conversion.";
                              }),
                  c.logged);
        // Checked inside the loop as well as in TearDown, so that a leftover file is reported
        // under the case that caused it.
        EXPECT_TRUE(toolstest::TempFolderFiles().empty());
    }
}

TEST_F(DataConverterInterpreterTest, MetaDataThatCannotBeMergedLeavesTheTextAsWrittenAndIsLogged)
{
    Document("inner.tcv", "inner words\n");
    // The meta data claims 5 files but lists one, which makes the count check fail before anything
    // is merged.
    const CStringW badCount = Document("count.tcv", "A\nembed Budget inner.tcv\ncount 5\n");
    const CStringW composite = Document("main.tcv", "A\nembed Budget inner.tcv\n");
    struct Case {
        const CStringW& path;
        bool withParent;
        HRESULT cause;
        std::u16string_view context;
    };
    const Case cases[] = {
        {badCount, true, kInconsistentData, u"Checking embedded ref count is valid"},
        {composite, false, kNoParentService, u"Checking for parent service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(hosttest::Narrow(c.context));
        LogCapture log;
        const auto interpreter = MakeInterpreter(c.withParent);
        // Opening succeeds although the meta data is unusable; the failure shows in the log alone
        // and the converter's text is still readable.
        ASSERT_EQ(interpreter->Open(c.path), S_OK);
        EXPECT_EQ(ReadLines(*interpreter), u"A|P-1#|");
        const auto entries = log.Entries();
        ASSERT_FALSE(entries.empty());
        // The first entry holds the cause and the last one the summary with the document's path,
        // so the order of logging matters here.
        EXPECT_EQ(entries.front().result, c.cause);
        EXPECT_NE(entries.front().text.find(c.context), std::u16string::npos);
        EXPECT_EQ(entries.back().text, u"Meta data could not be processed: " + c.path.str());
    }
}

TEST_F(DataConverterInterpreterTest, AnEmbeddedDocumentThatCannotBeReadIsShownByItsLabel)
{
    // The converter writes "half" to its text file before it fails. The expected text has no trace
    // of it, so partial output of an embedded document must be dropped.
    Document("broken.tcv", "half\nfail\n");
    EXPECT_EQ(Load(Document("main.tcv", "A\nembed Broken broken.tcv\nB\n")),
              u"A\r\n" + Label(u"Broken") + UnreadLabel(u"P-1#") + u"\r\nB\r\n");
}

TEST_F(DataConverterInterpreterTest, ADocumentThatEmbedsItselfStopsAtTheDeepestLevelWithItsLabel)
{
    // The full path is needed because the embedded copy lies beside the text file, and a bare name
    // inside it would be looked up there instead of in the scratch folder.
    const std::string self = hosttest::Narrow(folder_.Windows("self.tcv"));
    const std::u16string text = Load(Document("self.tcv", "self text\nembed Me " + self + "\n"));
    // The outer document gives one copy of its text and each permitted level one more. The level
    // after that is not read and gives the single label.
    EXPECT_EQ(Occurrences(text, u"self text"), static_cast<size_t>(kMaxEmbeddingDepth) + 1);
    EXPECT_EQ(Occurrences(text, UnreadLabel(u"P-1#")), 1u);
}

TEST_F(DataConverterInterpreterTest, CancellingStopsTheConversionOrTheMerge)
{
    Document("inner.tcv", "inner words\n");
    Progress cancelled(true);
    LogCapture log;
    {
        // The plug-in asks its observer and stops.
        const auto interpreter = MakeInterpreter();
        interpreter->SetWorkProgress(&cancelled);
        // The converter has already written "A" when it stops, yet no line can be read afterwards.
        EXPECT_EQ(interpreter->Open(Document("stop.tcv", "A\ncancel\nB\n")), E_ABORT);
        EXPECT_TRUE(converttest::AnyLogged(log, E_ABORT, u"Converting file to text"));
        EXPECT_EQ(ReadLines(*interpreter), u"");
    }
    {
        // A plug-in that does not ask has its embedded documents left unmerged.
        const auto interpreter = MakeInterpreter();
        interpreter->SetWorkProgress(&cancelled);
        // This script has no cancel line, so the converter finishes normally and the merge is the
        // first to notice. The open still counts as a success, with the marker left in place.
        EXPECT_EQ(interpreter->Open(Document("main.tcv", "A\nembed Budget inner.tcv\n")), S_OK);
        EXPECT_TRUE(converttest::AnyLogged(log, kOperationCancelled, u"Operation cancelled by user"));
        EXPECT_EQ(ReadLines(*interpreter), u"A|P-1#|");
    }
    {
        // A running status alone reaches the conversion of an embedded document too: the merge asks
        // first, and the inner plug-in is told to stop.
        Document("stops.tcv", "inner words\ncancel\nmore\n");
        // One query may pass. The outer script has no cancel line and asks nothing, so the merge
        // uses up that query and the inner converter gets the answer to stop.
        CancelledAfter status(1);
        const auto interpreter = MakeInterpreter();
        interpreter->SetRunningStatus(&status);
        EXPECT_EQ(interpreter->Open(Document("outer.tcv", "A\nembed Budget stops.tcv\n")), S_OK);
        const std::u16string text = ReadLines(*interpreter);
        // The inner converter wrote these words before it stopped, so finding them would mean that
        // a cancelled text was merged.
        EXPECT_EQ(text.find(u"inner words"), std::u16string::npos) << hosttest::Narrow(text);
        EXPECT_NE(text.find(UnreadLabel(u"P-1#")), std::u16string::npos) << hosttest::Narrow(text);
    }
}

TEST_F(DataConverterInterpreterTest, AContentSearchFindsAWordThatOnlyAnAttachmentHolds)
{
    Document("notes.txt", "zebra notes");
    // The searched word is in the attachment and not in the script, so a match proves that the
    // search reads the merged text.
    const CStringW path = Document("main.tcv", "nothing here\nattach notes notes.txt\n");
    search_fakes::Options options(0, 0);
    search_fakes::Searcher searcher(u"zebra");
    const auto found = std::make_shared<INTERNAL_LINELIST::CLineList>(100);
    std::shared_ptr<INTERNAL_IFC::ISearchContentStats> stats;
    ASSERT_EQ(text_.SearchContents(&options, &searcher, nullptr, path, true, found.get(), &stats), S_OK);
    EXPECT_TRUE(searcher.matched);
    EXPECT_EQ(search_fakes::Shown(*found), std::vector<std::string>{"4:zebra notes"});
}

}  // namespace

// Plug-in records of a --config file: the sample plug-in reads the example documents, a plug-in that
// cannot be loaded is told once and the files are read without it, Ctrl-C stops a conversion in
// progress, and a record the command cannot register stops it before any file is read. No run leaves
// a temporary file behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandRunner.h"
#include "convert/modules/TestConverters.h"
#include "platform/Filter.h"
#include "platform/Guid.h"
#include "plugins/modules/TestModules.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr int kMatched = 0;
constexpr int kNoMatch = 1;
constexpr int kError = 2;
constexpr char kConfig[] = "examples/plugins.ini";
constexpr char kDocuments[] = "examples/plugin/documents";

// The repository's root, where the README runs the example from.
std::string SourceRoot()
{
    return fs::path(WORDMILL_TEST_DATA).parent_path().parent_path().string();
}

std::string GuidText(REFGUID guid)
{
    WCHAR text[kGuidTextBufferLength];
    StringFromGUID2(guid, text, kGuidTextBufferLength);
    return std::string(text, text + kGuidTextLength);  // ASCII
}

std::string Ascii(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

size_t Count(const Lines& lines, const std::string& line)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

// Each run gets a temporary folder of its own, which must be empty once the command is done.
class PlugInRecords : public ::testing::Test {
protected:
    void TearDown() override
    {
        std::error_code ignored;
        EXPECT_TRUE(fs::is_empty(temp_.Root(), ignored)) << "a temporary file was left behind";
    }

    CommandResult Run(const std::vector<std::string>& args, const std::string& folder) const
    {
        return RunCommand(args, folder, {"TMPDIR=" + temp_.Root()});
    }
    CommandResult RunWith(const std::string& config, const std::vector<std::string>& args) const
    {
        tree_.Write("plugins.ini", config);
        std::vector<std::string> all{"--config", tree_.Root() + "/plugins.ini"};
        all.insert(all.end(), args.begin(), args.end());
        return Run(all, SourceRoot());
    }

    CTree temp_;
    CTree tree_;
};

TEST_F(PlugInRecords, TheSamplePlugInGivesTheTextOfTheExampleDocuments)
{
    struct Case {
        std::string word;
        std::string line;  // found only in the text, never in the mark-up
    };
    const Case cases[] = {
        {"wheat", "examples/plugin/documents/mill.html:3:The mill grinds wheat on Mondays"},
        {"café", "examples/plugin/documents/mill.html:6:The café by the weir opens at nine."},
        {"barley", "examples/plugin/documents/letter.rtf:2:the sacks of barley are ready to be collected."},
    };
    for (const Case& c : cases) {
        const CommandResult found = Run({"--config", kConfig, c.word, kDocuments}, SourceRoot());
        EXPECT_EQ(found.exitCode, kMatched) << c.word << ": " << found.err;
        EXPECT_EQ(found.OutLines(), Lines{c.line});
        EXPECT_EQ(found.err, "");
        EXPECT_EQ(Run({c.word, kDocuments}, SourceRoot()).exitCode, kNoMatch) << c.word;
    }
    // The mark-up is gone from what the converter gives.
    EXPECT_EQ(Run({"--config", kConfig, "teal OR rtf1", kDocuments}, SourceRoot()).exitCode, kNoMatch);
}

TEST_F(PlugInRecords, ADocumentThePlugInCannotConvertIsReadAsItStandsAndReported)
{
    tree_.Write("docs/broken.rtf", "{\\rtf1 the broken {\\b miller\n");
    const CommandResult found = RunCommand({"--config", SourceRoot() + "/" + kConfig, "miller", "docs"}, tree_.Root(),
                                           {"TMPDIR=" + temp_.Root()});
    EXPECT_EQ(found.exitCode, kError);
    EXPECT_EQ(found.OutLines(), Lines{"docs/broken.rtf:1:{\\rtf1 the broken {\\b miller"});
    EXPECT_EQ(found.err, "wordmill: docs/broken.rtf: Converting file to text failed\n");
}

TEST_F(PlugInRecords, APlugInThatCannotBeLoadedIsToldOnceAndTheFilesAreReadWithoutIt)
{
    const std::string config =
        "[Plugin1]\nType=textconverter\nProgID=Sample.Missing\nLibrary=Missing.dll\nExtensions=html, .RTF\n";
    for (const std::string threads : {"1", "4"}) {
        SCOPED_TRACE("-j " + threads);
        const CommandResult found = RunWith(config, {"-j", threads, "grinds OR miller", kDocuments});
        EXPECT_EQ(found.exitCode, kError);
        // The default interpreter reads the files as they stand, mark-up and all.
        EXPECT_EQ(found.SortedOutLines(),
                  (Lines{"examples/plugin/documents/letter.rtf:2:\\f0\\fs24 Dear miller,\\par",
                         "examples/plugin/documents/mill.html:9:<p>The mill grinds <b>wh</b>eat on Mondays"}));
        const Lines errors = CommandResult{0, found.err, ""}.OutLines();
        for (const std::string extension : {"html", "rtf"})
            EXPECT_EQ(Count(errors, "wordmill: Extension Sample.Missing (*." + extension +
                                        ") could not be loaded. Ignoring for rest of session."),
                      1u)
                << found.err;
    }
}

TEST_F(PlugInRecords, CtrlCStopsAConversionInProgress)
{
    tree_.Write("plugins.ini", "[Plugin1]\nType=textconverter\nProgID=" + Ascii(test_converters::kTextConverterClass) +
                                   "\nLibrary=" + Ascii(test_converters::kModule) + "\nExtensions=tcv\n");
    tree_.Write("docs/slow.tcv", "early words\nwait\nnever converted\n");
    const CommandResult found = RunCommand({"--config", "plugins.ini", "never", "docs"}, tree_.Root(),
                                           {"TMPDIR=" + temp_.Root()}, false, test_converters::kWaitingText);
    EXPECT_EQ(found.exitCode, kError) << found.err;
    // The plug-in was told through its observer, not left to give up.
    EXPECT_NE(found.err.find(test_converters::kStoppedText), std::string::npos) << found.err;
    EXPECT_EQ(found.out, "");
}

TEST_F(PlugInRecords, AnIFilterRecordReadsThroughTheFilterThatTheRegistryNames)
{
    // The stream filter of the test filters' module, installed for .tfs in the user's hive.
    constexpr char kHandler[] = "{5B1E2C40-1D0F-4A67-9C11-2E7A610D4BFF}";
    const std::string filter = GuidText(test_modules::kStreamFilterClsid);
    tree_.Write("xdg/wordmill/registry.ini",
                "[Software\\Classes\\CLSID\\" + filter + "\\InprocServer32]\n@=" + Ascii(test_modules::kFiltersModule) +
                    "\n[Software\\Classes\\.tfs\\PersistentHandler]\n@=" + kHandler + "\n[Software\\Classes\\CLSID\\" +
                    kHandler + "\\PersistentAddinsRegistered\\" + GuidText(IID_IFilter) + "]\n@=" + filter + "\n");
    tree_.Write("docs/a.tfs", "chunk 0 filtered zebra\nchunk 3 stripes\n");
    tree_.Write("plugins.ini", "[Plugin1]\nType=ifilter\nExtensions=tfs\n");
    const std::vector<std::string> env{"TMPDIR=" + temp_.Root(), "XDG_CONFIG_HOME=" + tree_.Root() + "/xdg"};

    const CommandResult found = RunCommand({"--config", "plugins.ini", "zebra OR stripes", "docs"}, tree_.Root(), env);
    EXPECT_EQ(found.exitCode, kMatched) << found.err;
    EXPECT_EQ(found.OutLines(), (Lines{"docs/a.tfs:1:filtered zebra", "docs/a.tfs:2:stripes"}));
    EXPECT_EQ(RunCommand({"filtered", "docs"}, tree_.Root(), env).OutLines(),
              Lines{"docs/a.tfs:1:chunk 0 filtered zebra"});
}

TEST_F(PlugInRecords, ARecordTheCommandCannotRegisterIsOneErrorBeforeAnyFileIsRead)
{
    struct Case {
        std::string config;
        std::string error;
    };
    const Case cases[] = {
        {"[Plugin1]\nType=reader\nProgID=Sample.MarkupText\nLibrary=MarkupText.dll\nExtensions=html\n",
         "wordmill: plug-in \"Sample.MarkupText\": unknown type \"reader\""},
        {"[Plugin1]\nType=textconverter\nProgID=Sample.MarkupText\nLibrary=MarkupText.dll\nExtensions= , \n",
         "wordmill: plug-in \"Sample.MarkupText\": no extensions"},
        {"[Plugin1]\nType=textconverter\nLibrary=MarkupText.dll\n", "wordmill: plug-in record 1: no extensions"},
    };
    for (const Case& c : cases) {
        const CommandResult found = RunWith(c.config, {"wheat", kDocuments});
        EXPECT_EQ(found.exitCode, kError) << c.error;
        EXPECT_EQ(found.out, "");
        EXPECT_EQ(found.err, c.error + "\n");
    }
}

TEST_F(PlugInRecords, DisabledRecordsAndFileConvertersTakeNoPartInASearch)
{
    const std::string sample = "ProgID=Sample.MarkupText\nLibrary=MarkupText.dll\nExtensions=html,rtf\n";
    for (const std::string& record : {"[Plugin1]\nType=textconverter\nEnabled=false\n" + sample,
                                      "[Plugin1]\nType=fileconverter\nConverter=pdf\n" + sample}) {
        const CommandResult found = RunWith(record, {"wheat", kDocuments});
        EXPECT_EQ(found.exitCode, kNoMatch) << record;
        EXPECT_EQ(found.err, "") << record;
    }
}

}  // namespace

// The text exports as the host sees them: loading whole files in every encoding, failing cleanly on
// what cannot be read, and the small objects the host makes itself.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "Prefhold.h"
#include "Spoolkit.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "support/HostLog.h"
#include "wordmill/CreateType.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/Wordmill.h"

namespace {

namespace fs = std::filesystem;

// Each file ends with a line break, which the loaded text keeps: the last line is empty.
const char16_t kWestern[] = u"Grüße aus Köln — café\r\n\r\nnaïve résumé €5\r\nlast line\r\n";
const char16_t kJapanese[] = u"日本語のテキストです。\r\n\r\n半角ｶﾀｶﾅと漢字\r\nおわり\r\n";
// Both texts hold four line breaks, two of them in a row. A break at the very end opens one more
// line, so the count is 4 + 1 = 5, with the second and the fifth line empty.
constexpr int kLinesOfEach = 5;

// The exports take paths in Windows form, so the POSIX path below the test data folder is
// converted before it is wrapped. The name is used as it stands; a name without a matching file
// shows up only when the load fails.
CStringW DataFile(const std::string& name)
{
    return CStringW(PosixPathToWindows(std::string(WORDMILL_TEST_DATA) + "/text/" + name));
}

// Takes a snapshot of the paths in the library's temporary folder. Two snapshots that compare
// equal show that a call in between neither left a file there nor removed one. The error code
// overload turns a folder that cannot be opened into an empty set instead of an exception.
std::set<fs::path> TempFolderContents()
{
    std::u16string folder;
    EXPECT_GE(SPOOLKIT::GetQKWTempPath(&folder), 0);
    std::string posix;
    EXPECT_TRUE(WindowsPathToPosix(folder, &posix));
    std::set<fs::path> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(posix, error))
        names.insert(entry.path());
    return names;
}

// The ANSI code page follows the registry's System\Locale; the hives live in a folder of the test's own.
class AnsiCodePage {
public:
    // The stream is a temporary, so machine.ini is flushed and closed at the end of its statement,
    // before the registry is told to use it. Kept open in a named variable, the file could still
    // be empty when the hive is read.
    explicit AnsiCodePage(int codePage)
        : folder_(fs::temp_directory_path() / ("wm-objects-" + std::to_string(getpid())))
    {
        fs::create_directories(folder_);
        std::ofstream(folder_ / "machine.ini") << "[System\\Locale]\nCodePage=dword:" << codePage << "\n";
        SetRegistryHiveFiles((folder_ / "machine.ini").string(), "");
    }
    // The registry lets go of the hive before the folder is deleted; in the other order it would
    // for a moment name a file that is gone.
    ~AnsiCodePage()
    {
        ResetRegistryHiveFiles();
        fs::remove_all(folder_);
    }

private:
    // The process id keeps test runs in parallel processes apart. Within one process the name is
    // the same for every object, so only one may live at a time: a second would overwrite the
    // first one's hive, and the first to go would delete the folder of both.
    fs::path folder_;
};

TEST(LoadTextFile, GivesTheSameTextInEveryEncoding)
{
    // Each file is paired with the text it must give and the code page in force during its load.
    // Bytes in a plain ANSI encoding do not say which code page they belong to, so the Japanese
    // rows need 932 where the western ones need 1252.
    const struct {
        const char* file;
        const char16_t* text;
        int ansiCodePage;
    } cases[] = {
        {"objects_western_utf8.txt", kWestern, 1252},     {"objects_western_utf8bom.txt", kWestern, 1252},
        {"objects_western_utf16le.txt", kWestern, 1252},  {"objects_western_utf16be.txt", kWestern, 1252},
        {"objects_western_1252.txt", kWestern, 1252},     {"objects_japanese_utf8.txt", kJapanese, 932},
        {"objects_japanese_utf16le.txt", kJapanese, 932}, {"objects_japanese_932.txt", kJapanese, 932},
    };
    for (const auto& c : cases) {
        // Lives for one turn of the loop, so that the code page is set before the load and undone
        // before the next case sets its own.
        const AnsiCodePage ansi(c.ansiCodePage);
        CStringW text;
        int lines = 0;
        // A file read to its end reports SEARCH_S_END_OF_INPUT, which is a success code but not
        // S_OK. A caller that compares with S_OK would take a whole load for a failure.
        EXPECT_EQ(WORDMILL::LoadTextFile(DataFile(c.file), &text, &lines), INTERNAL_IFC::SEARCH_S_END_OF_INPUT)
            << c.file;
        EXPECT_EQ(text.str(), c.text) << c.file;
        EXPECT_EQ(lines, kLinesOfEach) << c.file;
    }
}

TEST(LoadTextFile, TheOpenedFileKnowsItsPath)
{
    std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
    const CStringW path = DataFile("objects_western_utf8.txt");
    EXPECT_EQ(WORDMILL::LoadTextFile(path, &file), INTERNAL_IFC::SEARCH_S_END_OF_INPUT);
    // The lines below dereference the file, so a null pointer has to end the test here.
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetPath(), path);
    EXPECT_EQ(file->GetText(), kWestern);
    EXPECT_FALSE(file->IsError());
}

// Sets up paths that a load has to refuse: a folder, a named pipe, and missing.txt, which is
// deliberately never created.
class UnreadableFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("wm-objects-unreadable-" + std::to_string(getpid()));
        fs::create_directories(folder_ / "folder");
        // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody
        // does here, so a load that did not turn the pipe away would hang instead of failing.
        ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
        log_ = test_support::EmptiedHostLog();
        ASSERT_TRUE(log_);
        // Taken last, when the fixture's own folder already exists. Should the library use the
        // same temporary folder, that entry is then in both snapshots and does not count as left
        // behind.
        tempBefore_ = TempFolderContents();
    }
    void TearDown() override { fs::remove_all(folder_); }

    CStringW Path(const char* name) const { return CStringW(PosixPathToWindows((folder_ / name).string())); }

    fs::path folder_;
    std::shared_ptr<PREFHOLD::IHostLog> log_;
    std::set<fs::path> tempBefore_;
};

TEST_F(UnreadableFile, FailsWithALogEntryAndLeavesNothingBehind)
{
    // Reading the process's own memory file from its start fails, though it opens as a regular file.
    const CStringW failingRead = CStringW(PosixPathToWindows("/proc/self/mem"));
    for (const CStringW& path : {Path("missing.txt"), Path("folder"), Path("pipe"), failingRead}) {
        // Without this, an error logged for an earlier path could satisfy the check for the
        // current one.
        log_->Clear();
        // Both outputs start with values that no load of these paths would give, which shows that
        // a failing load writes to neither of them.
        CStringW text = u"kept";
        int lines = -1;
        const HRESULT hr = WORDMILL::LoadTextFile(path, &text, &lines);
        const std::string shown(path.str().begin(), path.str().end());  // the paths here are ASCII
        EXPECT_LT(hr, 0) << shown;
        EXPECT_EQ(text, u"kept");
        EXPECT_EQ(lines, -1);
        // One error entry with exactly the returned result is enough; the log may hold other
        // entries beside it.
        bool logged = false;
        for (const auto& entry : log_->GetEntries())
            logged = logged || (entry.kind == PREFHOLD::LogEntryKind::Error && entry.result == hr);
        EXPECT_TRUE(logged) << "no log entry for " << shown;
    }
    EXPECT_EQ(TempFolderContents(), tempBefore_);
}

TEST(TextObjectsExports, InitTextLibDataBuildsATextObjectOnTheValuesGiven)
{
    std::shared_ptr<INTERNAL_IFC::ITextLibData> text;
    ASSERT_EQ(WORDMILL::InitTextLibData(&text, 7, false, 20000, true, false), S_OK);
    ASSERT_TRUE(text);
    std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
    EXPECT_EQ(text->LoadText(DataFile("objects_western_utf16be.txt"), &file), INTERNAL_IFC::SEARCH_S_END_OF_INPUT);
    EXPECT_EQ(file->GetText(), kWestern);

    EXPECT_EQ(WORDMILL::InitTextLibData(nullptr, 7, false, 20000, true, false), E_POINTER);
    // The empty pointer is spelled with its type so that the call picks the overload that takes a
    // configuration.
    EXPECT_EQ(WORDMILL::InitTextLibData(&text, std::shared_ptr<INTERNAL_IFC::IDataInterpreterConfig>()), E_POINTER);
}

// A host's own configuration, holding the library's default values, that counts how often the
// library reads the line length from it.
class CHostInterpreterConfig final : public INTERNAL_IFC::IDataInterpreterConfig {
public:
    static constexpr int kTranslationOptions = 7;
    static constexpr int kMaxLineLength = 20000;
    static constexpr int kUtf8HeaderSize = 8192;
    static constexpr int kUtf8MinSequences = 8;

    int GetTranslationOptions() override { return kTranslationOptions; }
    // The counter is the only thing that changes in this class, and it is how the test tells that
    // the library came back to this object for the value.
    int GetMaxLineLength() override
    {
        ++lineLengthReads;
        return kMaxLineLength;
    }
    bool GetSevenBit() override { return false; }
    bool GetOption4() override { return true; }
    bool GetOption5() override { return false; }
    bool GetFilterLookupFlag() override { return false; }
    bool IsUtf8DetectionOn() override { return true; }
    int GetUtf8HeaderSize() override { return kUtf8HeaderSize; }
    int GetUtf8MinSequences() override { return kUtf8MinSequences; }
    bool UseInProcessIFilters() override { return true; }
    bool GetQuoteFolding() override { return false; }
    // The setters ignore what they are given, so the values above stay fixed for the life of the
    // object.
    void SetInProcessIFilters(bool) override {}
    void SetMaxLineLength(int) override {}
    void SetUtf8Detection(int, int) override {}
    void SetQuoteFolding(bool) override {}
    std::shared_ptr<INTERNAL_IFC::IItemCache> GetItemCache() override { return nullptr; }
    INTERNAL_IFC::IRunningStatus* GetOption17() override { return nullptr; }

    int lineLengthReads = 0;
};

TEST(TextObjectsExports, InitTextLibDataReadsWithTheHostsOwnConfiguration)
{
    // Held by its concrete type, because lineLengthReads is not part of the interface and is read
    // after the load.
    const auto config = std::make_shared<CHostInterpreterConfig>();
    std::shared_ptr<INTERNAL_IFC::ITextLibData> text;
    ASSERT_EQ(WORDMILL::InitTextLibData(&text, config), S_OK);
    ASSERT_TRUE(text);
    std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
    EXPECT_EQ(text->LoadText(DataFile("objects_western_utf16be.txt"), &file), INTERNAL_IFC::SEARCH_S_END_OF_INPUT);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetText(), kWestern);
    EXPECT_GT(config->lineLengthReads, 0) << "the text object reads the host's configuration, not a copy";
}

TEST(TextObjectsExports, OpenedFilesAndStatisticsStartAsTheHostAsks)
{
    std::shared_ptr<INTERNAL_IFC::IOpenFile> file;
    ASSERT_EQ(WORDMILL::CreateOpenFile(nullptr, u"C:\\a.txt", u"one\r\ntwo", 2, u"a on disk", &file), S_OK);
    EXPECT_EQ(file->GetPath(), u"C:\\a.txt");
    EXPECT_EQ(file->GetLineCount(), 2);
    EXPECT_EQ(file->GetDisplayPath(), u"a on disk");

    // The same holder is used again, so each call has to replace the file of the one before. With
    // a path alone, the display path stays empty and does not fall back on the path.
    ASSERT_EQ(WORDMILL::CreateOpenFile(nullptr, u"C:\\b.txt", &file), S_OK);
    EXPECT_TRUE(file->GetText().IsEmpty());
    EXPECT_EQ(file->GetLineCount(), 0);
    EXPECT_TRUE(file->GetDisplayPath().IsEmpty());

    // No line count is passed here: the message has one break, which makes two lines. An error has
    // a text but no path.
    ASSERT_EQ(WORDMILL::CreateOpenFileError(nullptr, u"Cannot read\r\nthe file", &file), S_OK);
    EXPECT_TRUE(file->IsError());
    EXPECT_EQ(file->GetLineCount(), 2);
    EXPECT_TRUE(file->GetPath().IsEmpty());

    EXPECT_EQ(WORDMILL::CreateSearchContentStats()->GetCreateType(), INTERNAL_IFC::kCreateDefault);
}

}  // namespace

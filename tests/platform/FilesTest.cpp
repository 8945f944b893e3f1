// Opening files by Windows path: only regular files, never waiting on a FIFO, sharing between holders,
// and copies and moves that leave nothing half done.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "PlatformTestSupport.h"
#include "platform/Files.h"
#include "platform/LastError.h"
#include "platform/Paths.h"

using platform_test::TempFolder;

namespace {

// The tests open, copy, move and delete real files in a temporary folder through the Windows-style
// calls, then check the outcome by a second route. Names go in through Path, which turns a POSIX
// path into its Windows form, while Content and std::filesystem look at the disk directly, so a
// mistake in path mapping cannot hide itself. An expected failure is mostly followed at once by a
// look at GetLastError, before another call can change it. Content gives an empty string for a
// missing file as well as for an empty one.
std::string Content(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// GoogleTest builds a new fixture object for each test, so each has its own folder_ and names such
// as "copy" or "fifo" do not meet across tests.
class Files : public testing::Test {
protected:
    std::u16string Path(const std::string& name) const { return PosixPathToWindows((folder_.path() / name).string()); }

    TempFolder folder_;
};

TEST_F(Files, RefusesWhatIsNoRegularFile)
{
    ASSERT_EQ(mkfifo((folder_.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder_.path() / "folder");
    struct Case {
        std::u16string path;
        DWORD access;
        DWORD error;
    };
    const Case cases[] = {
        {Path("fifo"), GENERIC_READ, ERROR_NOT_SUPPORTED},   // would block a plain open
        {Path("fifo"), GENERIC_WRITE, ERROR_NOT_SUPPORTED},  // no reader
        {u"C:\\dev\\tty", GENERIC_READ, ERROR_NOT_SUPPORTED}, {u"C:\\dev\\null", GENERIC_WRITE, ERROR_NOT_SUPPORTED},
        {Path("folder"), GENERIC_READ, ERROR_ACCESS_DENIED},  {Path("missing"), GENERIC_READ, ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        const FileDescriptor file = OpenRegularFile(c.path, c.access, FILE_SHARE_READ, OPEN_EXISTING);
        EXPECT_FALSE(file);
        // /dev/tty may not exist without a terminal; it is refused either way.
        if (c.path != u"C:\\dev\\tty") {
            // The path is narrowed unit by unit for the failure message only.
            EXPECT_EQ(GetLastError(), c.error) << std::string(c.path.begin(), c.path.end());
        }
    }
}

TEST_F(Files, CreatesTruncatesAndSizes)
{
    folder_.Write("old", "old content");
    {
        // The inner block ends the descriptor's life before the name is opened again, so the
        // errors expected further down come from the creation mode and not from a sharing
        // conflict.
        const FileDescriptor file = OpenRegularFile(Path("old"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
        ASSERT_TRUE(file);
        // Starts at 1 so that the zero below must have been written by GetFileSize.
        ULONGLONG size = 1;
        ASSERT_TRUE(GetFileSize(file, &size));
        EXPECT_EQ(size, 0u);
        ASSERT_EQ(write(file.get(), "new", 3), 3);
        ASSERT_TRUE(GetFileSize(file, &size));
        EXPECT_EQ(size, 3u);
    }
    EXPECT_EQ(Content(folder_.path() / "old"), "new");
    EXPECT_FALSE(OpenRegularFile(Path("old"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_TRUE(OpenRegularFile(Path("fresh"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW));
    // Truncating with read access alone is refused as a bad parameter, and the file is not
    // touched.
    EXPECT_FALSE(OpenRegularFile(Path("old"), GENERIC_READ, FILE_SHARE_READ, TRUNCATE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// A name is opened as given when it exists and looked up ignoring case only when it does not; a
// file that may be created is looked up first, so that no twin differing in case is made.
TEST_F(Files, OpensTheExactNameFirstThenTheNameIgnoringCase)
{
    // The folder's name has mixed case too, so "mixed/file.txt" is found only if every part of the
    // path is matched ignoring case, not just the last.
    std::filesystem::create_directory(folder_.path() / "Mixed");
    folder_.Write("Mixed/File.TXT", "mixed");
    // Two names that differ only in case need a case-sensitive file system below the temporary
    // folder; elsewhere the second write would replace the first.
    folder_.Write("twin", "lower");
    folder_.Write("TWIN", "upper");
    // Reads from offset 0 whatever the file position is. A descriptor that did not open gives
    // "<failed>", which equals none of the expected contents.
    const auto read = [](const FileDescriptor& file) {
        char buffer[16];
        const ssize_t got = file ? pread(file.get(), buffer, sizeof buffer, 0) : -1;
        return got < 0 ? std::string("<failed>") : std::string(buffer, static_cast<size_t>(got));
    };
    struct Case {
        std::string name;
        DWORD creation;
        std::string content;
    };
    // "Twin" matches neither file exactly, and of the two candidates "TWIN" sorts before "twin"
    // because 'T' (0x54) is less than 't' (0x74), hence "upper".
    const Case cases[] = {
        {"Mixed/File.TXT", OPEN_EXISTING, "mixed"}, {"mixed/file.txt", OPEN_EXISTING, "mixed"},
        {"twin", OPEN_EXISTING, "lower"},           {"TWIN", OPEN_EXISTING, "upper"},
        {"Twin", OPEN_EXISTING, "upper"},  // the least of the names that match
        {"MIXED/FILE.txt", OPEN_ALWAYS, "mixed"},
    };
    for (const auto& c : cases) {
        ULONGLONG size = 0;
        const FileDescriptor file =
            OpenRegularFile(Path(c.name), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, c.creation, &size);
        EXPECT_EQ(read(file), c.content) << c.name;
        EXPECT_EQ(size, c.content.size()) << c.name;
    }
    // OPEN_ALWAYS on "MIXED/FILE.txt" must have found File.TXT: a second entry here would be a
    // twin.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path() / "Mixed"), {}), 1);

    // A missing folder on the way ("gone/nothing") reports the same error as a missing file.
    for (const std::string missing : {"nothing", "Mixed/nothing", "gone/nothing"}) {
        EXPECT_FALSE(OpenRegularFile(Path(missing), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING)) << missing;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << missing;
    }
    // The size reported is the one after truncation, 0, not the 5 bytes of "lower".
    ULONGLONG size = 1;
    EXPECT_TRUE(OpenRegularFile(Path("twin"), GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, &size));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(Content(folder_.path() / "twin"), "");
}

TEST_F(Files, AnExclusiveHolderKeepsOthersOutButNotCopies)
{
    folder_.Write("held", "data");
    // The holder has to stay in scope: its refusal to share lasts as long as the descriptor does.
    const FileDescriptor holder = OpenRegularFile(Path("held"), GENERIC_READ, FILE_SHARE_NONE, OPEN_EXISTING);
    ASSERT_TRUE(holder);
    // This caller is willing to share everything and is still refused, since the first holder's
    // share mode counts.
    EXPECT_FALSE(OpenRegularFile(Path("held"), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // Copying reads the source without regard to the holder's share mode.
    EXPECT_TRUE(CopyFileW(Path("held").c_str(), Path("copy").c_str(), TRUE));
    EXPECT_EQ(Content(folder_.path() / "copy"), "data");

    // Sharing is checked in both directions: a second reader fits beside this one, but a caller
    // that wants the file for itself is refused while the reader is open.
    const FileDescriptor reader = OpenRegularFile(Path("copy"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_TRUE(OpenRegularFile(Path("copy"), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    EXPECT_FALSE(OpenRegularFile(Path("copy"), GENERIC_READ, FILE_SHARE_NONE, OPEN_EXISTING));
}

TEST_F(Files, CopiesAndMoves)
{
    folder_.Write("a", "alpha");
    folder_.Write("b", "beta");
    // A mode that new files seldom get, so that finding it on "b" later shows it was copied from
    // "a".
    chmod((folder_.path() / "a").c_str(), 0640);
    // TRUE means fail if the target exists; "b" must keep its old content.
    EXPECT_FALSE(CopyFileW(Path("a").c_str(), Path("b").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(Content(folder_.path() / "b"), "beta");
    ASSERT_TRUE(CopyFileW(Path("a").c_str(), Path("b").c_str(), FALSE));
    EXPECT_EQ(Content(folder_.path() / "b"), "alpha");
    EXPECT_EQ(std::filesystem::status(folder_.path() / "b").permissions(), std::filesystem::perms(0640));

    ASSERT_EQ(mkfifo((folder_.path() / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(CopyFileW(Path("fifo").c_str(), Path("c").c_str(), FALSE));
    EXPECT_FALSE(CopyFileW(Path("missing").c_str(), Path("c").c_str(), FALSE));

    // Without the replace flag a move onto an existing name fails with ERROR_ALREADY_EXISTS,
    // whereas the copy above reports ERROR_FILE_EXISTS.
    EXPECT_FALSE(MoveFileExW(Path("a").c_str(), Path("b").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The file goes from "a" to "b" to "d" and is then deleted, so the fifo is all that may
    // remain; a "c" or a temporary file would show in the list.
    EXPECT_TRUE(MoveFileExW(Path("a").c_str(), Path("b").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(MoveFileExW(Path("b").c_str(), Path("d").c_str(), 0));
    EXPECT_TRUE(DeleteFileW(Path("d").c_str()));

    // Nothing is left behind by the failed copies: only what the test made.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
        left.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no particular order, so they are sorted before
    // comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"fifo"}));
}

TEST_F(Files, Folders)
{
    ASSERT_TRUE(CreateDirectoryW(Path("private").c_str(), kPrivateFolderMode));
    EXPECT_EQ(std::filesystem::status(folder_.path() / "private").permissions(), std::filesystem::perms(0700));
    EXPECT_FALSE(CreateDirectoryW(Path("private").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // DeleteFileW must leave a folder alone, even an empty one; RemoveDirectoryW then still finds
    // it.
    EXPECT_FALSE(DeleteFileW(Path("private").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(RemoveDirectoryW(Path("private").c_str()));
}

TEST_F(Files, DeletesOnlyTheFilesNamedAfterAnOutput)
{
    // Only names that continue "out.tmp" with a dot count: "out.tmp.txt" and "out.tmp.1.doc" make
    // the 2 expected. "out.tmp" itself stays, and "out.tmpx" has no dot after the stem.
    for (const char* name : {"out.tmp", "out.tmp.txt", "out.tmp.1.doc", "out.tmpx", "out.tm", "other.tmp.txt"})
        std::ofstream(folder_.path() / name) << name;
    // The folder and the link fit by name but are no regular files, so both stay, and so does the
    // file the link points to.
    std::filesystem::create_directory(folder_.path() / "out.tmp.folder");
    std::filesystem::create_symlink(folder_.path() / "other.tmp.txt", folder_.path() / "out.tmp.link");
    EXPECT_EQ(DeleteFilesNamedAfter(Path("out.tmp").c_str()), 2);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.tmp.txt", "out.tm", "out.tmp", "out.tmp.folder", "out.tmp.link",
                                              "out.tmpx"}));
    // A folder that does not exist simply yields a count of 0.
    EXPECT_EQ(DeleteFilesNamedAfter(Path("missing/out.tmp").c_str()), 0);
}

}  // namespace

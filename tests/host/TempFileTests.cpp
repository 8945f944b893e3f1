/*
 * Checks on a real file system when temporary files go away: with the last holder of a
 * registration, with a stream that was never registered, or at the end of the process. The library
 * is handed Windows-style paths, so two helpers turn them into POSIX paths before the disk is
 * looked at. The in-process tests drop holders one by one and look after each step, while the
 * death tests let a child process exit and then inspect the folder it used as TMPDIR.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "HostTestSupport.h"
#include "Spoolkit.h"

namespace {

using hosttest::ScratchFolder;
using INTERNAL_IFC::ITempFile;

// False both for a missing file and for a path that has no POSIX form.
bool Exists(const std::u16string& windowsPath)
{
    std::string posix;
    return WindowsPathToPosix(windowsPath, &posix) && std::filesystem::exists(posix);
}

std::string PosixOf(const std::u16string& windowsPath)
{
    std::string posix;
    // EXPECT and not ASSERT, because a failed ASSERT returns without a value, which a function
    // returning a string cannot do.
    EXPECT_TRUE(WindowsPathToPosix(windowsPath, &posix));
    return posix;
}

TEST(TempFiles, ARegisteredFileGoesWithItsLastHolderUnlessKept)
{
    ScratchFolder folder;
    folder.Write("a.tmp", "a");
    folder.Write("b.tmp", "b");
    std::shared_ptr<ITempFile> first, second, kept;
    ASSERT_EQ(SPOOLKIT::RegisterTempFile(folder.Windows("a.tmp"), &first), S_OK);
    ASSERT_EQ(SPOOLKIT::RegisterTempFile(folder.Windows("a.tmp"), &second), S_OK);
    EXPECT_EQ(first->GetPath(), folder.Windows("a.tmp"));
    first.reset();
    EXPECT_TRUE(folder.Exists("a.tmp")) << "a second holder keeps it";
    second.reset();
    EXPECT_FALSE(folder.Exists("a.tmp"));

    ASSERT_EQ(SPOOLKIT::RegisterTempFile(folder.Windows("b.tmp"), &kept), S_OK);
    kept->KeepFile();
    kept.reset();
    EXPECT_EQ(folder.Read("b.tmp"), "b");

    // A path may be registered before anything is written there.
    std::shared_ptr<ITempFile> later;
    ASSERT_EQ(SPOOLKIT::RegisterTempFile(folder.Windows("later.pdf"), &later), S_OK);
    folder.Write("later.pdf", "pdf");
    later.reset();
    EXPECT_FALSE(folder.Exists("later.pdf"));
}

TEST(TempFiles, AFolderIsRemovedOnlyWhenEmpty)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Posix("full"));
    folder.Write("full/inside.txt", "x");
    std::filesystem::create_directories(folder.Posix("empty"));
    for (const char* name : {"full", "empty"}) {
        // Declared inside the loop so that the handle is dropped at the end of each pass; by the
        // checks below, both removals have been tried.
        std::shared_ptr<ITempFile> handle;
        ASSERT_EQ(SPOOLKIT::RegisterTempFile(folder.Windows(name), &handle), S_OK);
    }
    EXPECT_EQ(folder.Read("full/inside.txt"), "x");
    EXPECT_FALSE(folder.Exists("empty"));
}

TEST(TempFiles, ATempStreamLivesInThePrivateFolderUntilItsRegistrationGoes)
{
    std::u16string tempFolder;
    ASSERT_EQ(SPOOLKIT::GetQKWTempPath(&tempFolder), S_OK);
    ASSERT_FALSE(tempFolder.empty());
    EXPECT_EQ(tempFolder.back(), u'\\');
    struct stat status {};
    ASSERT_EQ(::stat(PosixOf(tempFolder).c_str(), &status), 0);
    // The mask drops the file type bits but keeps setuid, setgid and sticky, so the folder must be
    // open to its owner and have no other bit set.
    EXPECT_EQ(status.st_mode & 07777, 0700u);

    std::shared_ptr<INTERNAL_IFC::IFileStream> stream;
    std::u16string path;
    ASSERT_EQ(SPOOLKIT::CreateTempFileStream(0, &stream, &path), S_OK);
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // "has this prefix".
    EXPECT_EQ(path.rfind(tempFolder, 0), 0u) << "made in the temporary folder";
    ULONG written = 0;
    ASSERT_EQ(stream->Write("text", 4, &written), S_OK);
    ASSERT_EQ(stream->Close(), S_OK);
    std::shared_ptr<ITempFile> handle;
    // Registered while the stream still exists. Dropping the stream first would delete the file,
    // as the last part of this test shows.
    ASSERT_EQ(SPOOLKIT::RegisterTempFile(path, &handle), S_OK);
    stream.reset();
    EXPECT_TRUE(Exists(path)) << "the registration holds it after the stream";
    handle.reset();
    EXPECT_FALSE(Exists(path));

    // A stream dropped without a registration takes its file with it.
    ASSERT_EQ(SPOOLKIT::CreateTempFileStream(0, &stream, &path), S_OK);
    stream.reset();
    EXPECT_FALSE(Exists(path));
}

// In a child process: the folder under $TMPDIR, its files and itself gone at the end of the process,
// except what was kept. The holders are made first, so that they outlive the stream library's
// handler at the process's end, as holders in other modules' static objects may.
void MakeTempFilesAndExit(const std::string& tempRoot, bool keepOne)
{
    // Static objects and exit handlers are undone in reverse order, so holders set up before the
    // first library call are destroyed after a handler that call installs.
    static std::shared_ptr<INTERNAL_IFC::IFileStream> heldToTheEnd;
    static std::shared_ptr<ITempFile> kept;
    ::setenv("TMPDIR", tempRoot.c_str(), 1);
    std::u16string folder;
    // The added slash makes the root a whole path component: for root /t/a, a folder /t/ab/x does
    // not pass.
    if (FAILED(SPOOLKIT::GetQKWTempPath(&folder)) || PosixOf(folder).rfind(tempRoot + "/", 0) != 0)
        std::exit(2);
    std::u16string path;
    if (FAILED(SPOOLKIT::CreateTempFileStream(0, &heldToTheEnd, &path)))
        std::exit(3);
    if (keepOne) {
        std::shared_ptr<INTERNAL_IFC::IFileStream> stream;
        if (FAILED(SPOOLKIT::CreateTempFileStream(0, &stream, &path)) ||
            FAILED(SPOOLKIT::RegisterTempFile(path, &kept)))
            std::exit(4);
        kept->KeepFile();
    }
    // std::exit runs exit handlers and destroys static objects, which is the cleanup under test;
    // _exit would skip both.
    std::exit(0);
}

TEST(TempFilesDeathTest, TheProcessEndRemovesUnkeptFilesAndTheEmptyFolder)
{
    ScratchFolder root;
    EXPECT_EXIT(MakeTempFilesAndExit(root.Posix(), false), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::is_empty(root.Posix()));
}

TEST(TempFilesDeathTest, AKeptFileOutlivesTheProcessWithItsFolder)
{
    ScratchFolder root;
    EXPECT_EXIT(MakeTempFilesAndExit(root.Posix(), true), testing::ExitedWithCode(0), "");
    size_t folders = 0, files = 0;
    for (const auto& folder : std::filesystem::directory_iterator(root.Posix())) {
        ++folders;
        // A default-made directory_iterator is the end marker, so the distance is the number of
        // entries. The child made two files and kept one, so a count of 1 also shows that the
        // other went.
        files += std::distance(std::filesystem::directory_iterator(folder.path()), {});
    }
    EXPECT_EQ(folders, 1u);
    EXPECT_EQ(files, 1u);
}

}  // namespace

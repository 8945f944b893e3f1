#include "common/PathUtil.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Prefhold.h"
#include "platform/Paths.h"

namespace {

TEST(PathRoot, DriveAndShareRootsWithEitherSlash)
{
    const struct {
        std::u16string path;
        PathRootKind anySlash;
        PathRootKind backslashOnly;
    } cases[] = {
        {u"c:\\", PathRootKind::Drive, PathRootKind::Drive},
        {u"Z:\\dir\\file", PathRootKind::Drive, PathRootKind::Drive},
        {u"c:/dir", PathRootKind::Drive, PathRootKind::None},
        {u"c:", PathRootKind::None, PathRootKind::None},
        {u"c:file", PathRootKind::None, PathRootKind::None},
        {u"1:\\", PathRootKind::None, PathRootKind::None},
        {u"\u00E9:\\", PathRootKind::None, PathRootKind::None},
        {u"\\\\server\\share\\", PathRootKind::Share, PathRootKind::Share},
        {u"\\\\server\\share\\dir\\file", PathRootKind::Share, PathRootKind::Share},
        {u"//server/share/dir", PathRootKind::Share, PathRootKind::None},
        {u"\\/server/share\\", PathRootKind::Share, PathRootKind::None},
        {u"\\\\server\\share", PathRootKind::None, PathRootKind::None},
        {u"\\\\server\\\\share\\", PathRootKind::None, PathRootKind::None},
        {u"\\\\\\server\\share\\", PathRootKind::None, PathRootKind::None},
        {u"\\\\?\\c:\\dir", PathRootKind::Share, PathRootKind::Share},
        {u"\\\\?\\UNC\\server\\share", PathRootKind::Share, PathRootKind::Share},
        {u"\\\\.\\COM1", PathRootKind::None, PathRootKind::None},
        {u"\\\\.\\pipe\\name", PathRootKind::Share, PathRootKind::Share},
        {u"dir\\file", PathRootKind::None, PathRootKind::None},
        {u"\\dir\\file", PathRootKind::None, PathRootKind::None},
        {u"", PathRootKind::None, PathRootKind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(FindPathRoot(c.path, true), c.anySlash);
        EXPECT_EQ(FindPathRoot(c.path, false), c.backslashOnly);
        EXPECT_EQ(HasFileSystemRoot(CStringW(c.path)), c.anySlash != PathRootKind::None);
    }
}

TEST(PathRoot, GetPathRootKeepsPrefixesAndEndsInBackslash)
{
    const struct {
        const WCHAR* path;
        std::u16string root;
    } cases[] = {
        {u"c:", u"c:\\"},
        {u"c:\\", u"c:\\"},
        {u"c:\\dir\\file", u"c:\\"},
        {u"\\\\server\\share\\dir\\file", u"\\\\server\\share\\"},
        {u"\\\\server\\share", u"\\\\server\\share\\"},
        {u"\\\\server", u"\\\\server\\"},
        {u"\\\\?\\c:\\dir", u"\\\\?\\c:\\"},
        {u"\\\\?\\UNC\\server\\share\\dir", u"\\\\?\\UNC\\server\\share\\"},
        {u"\\\\?\\UNC\\server", u"\\\\?\\UNC\\server\\"},
        {nullptr, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPathRoot(c.path), c.root) << testing::PrintToString(std::u16string(c.path ? c.path : u""));
}

class PathOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("wordmill-pathutil-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder_ / "sub");
        std::ofstream(folder_ / "sub" / "file.txt") << "x";
        windowsFolder_ = PosixPathToWindows(folder_.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::u16string windowsFolder_;
};

TEST_F(PathOnDisk, PathExistsIgnoresTrailingBackslashes)
{
    EXPECT_TRUE(PathExists(windowsFolder_));
    EXPECT_TRUE(PathExists(windowsFolder_ + u"\\sub\\"));
    EXPECT_TRUE(PathExists(windowsFolder_ + u"\\sub\\\\\\"));
    EXPECT_TRUE(PathExists((windowsFolder_ + u"\\sub\\file.txt").c_str()));
    EXPECT_FALSE(PathExists(windowsFolder_ + u"\\missing"));
    EXPECT_FALSE(PathExists(windowsFolder_ + u"\\sub\\file.txt\\missing\\"));
    EXPECT_TRUE(PathExists(GetPathRoot(windowsFolder_.c_str())));
    EXPECT_FALSE(PathExists(static_cast<const WCHAR*>(nullptr)));
}

TEST(JoinPath, TrimsTheFolderAndAddsOneBackslash)
{
    const struct {
        std::u16string folder, name, joined;
    } cases[] = {
        {u"c:\\dir", u"file", u"c:\\dir\\file"},
        {u"c:\\dir\\", u"file", u"c:\\dir\\file"},
        {u" \tc:\\dir \r\n", u"file", u"c:\\dir\\file"},
        {u"", u"file", u"file"},
        {u"   ", u"file", u"file"},
        {u"c:\\dir", u"", u"c:\\dir\\"},
    };
    for (const auto& c : cases) {
        std::u16string folder = c.folder;
        EXPECT_EQ(JoinPath(folder, c.name), c.joined);
        EXPECT_EQ(folder, c.joined);
        EXPECT_EQ(JoinedPath(c.folder, c.name), c.joined);
    }
}

TEST(GetAppFilePath, JoinsTheInstallFolderAndTheName)
{
    std::u16string appFolder;
    ASSERT_GE(PREFHOLD::GetAppPath(&appFolder), 0);
    std::u16string path;
    EXPECT_GE(GetAppFilePath(u"Plugbay.dll", &path), 0);
    EXPECT_EQ(path, JoinedPath(appFolder, u"Plugbay.dll"));
    EXPECT_TRUE(path.ends_with(u"\\Plugbay.dll"));
}

TEST(GetLowerExtension, TextAfterTheLastDotOfTheName)
{
    const struct {
        std::u16string path;
        const WCHAR* defaultExtension;
        std::u16string extension;
    } cases[] = {
        {u"c:\\dir\\File.TXT", kNoExtension, u"txt"},
        {u"archive.tar.GZ", kNoExtension, u"gz"},
        {u"c:\\dir\\.Hidden", kNoExtension, u"hidden"},
        {u"c:\\dir\\file.", kNoExtension, u""},
        {u"c:\\dir\\file", kNoExtension, kNoExtension},
        {u"c:\\dir.d\\file", kNoExtension, kNoExtension},
        {u"c:/dir.d/file", kNoExtension, kNoExtension},
        {u"c:\\dir\\\u00C9T\u00C9.\u00C9X", kNoExtension, u"\u00E9x"},
        {u"file", nullptr, u""},
        {u"", u"none", u"none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLowerExtension(CStringW(c.path), c.defaultExtension).str(), c.extension);
}

}  // namespace

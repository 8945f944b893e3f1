// Windows paths over the POSIX tree: full paths, drives and shares from the registry, the lookup
// that ignores case, and what GetFileAttributesW reports.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "platform/LastError.h"
#include "platform/Paths.h"

using platform_test::ScopedHives;
using platform_test::TempFolder;

namespace {

std::u16string FullPath(std::u16string_view path, std::u16string* filePart = nullptr)
{
    const std::u16string given(path);
    const DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return u"<failed>";
    std::u16string full(size, u'\0');
    LPWSTR part = nullptr;
    const DWORD length = GetFullPathNameW(given.c_str(), size, full.data(), &part);
    EXPECT_EQ(length + 1, size);
    full.resize(length);
    if (filePart)
        *filePart = part ? std::u16string(part) : u"<none>";
    return full;
}

std::string ToPosix(std::u16string_view path)
{
    std::string posix;
    return WindowsPathToPosix(path, &posix) ? posix : "<failed>";
}

std::u16string Windows(const std::filesystem::path& path)
{
    return PosixPathToWindows(path.string());
}

TEST(Paths, FullPathsAreNormalisedLexically)
{
    struct Case {
        std::u16string_view path;
        std::u16string_view full;
        std::u16string_view filePart;
    };
    const Case cases[] = {
        {u"C:\\a\\..\\b\\.\\c.txt", u"C:\\b\\c.txt", u"c.txt"},
        {u"c:/x//y/", u"c:\\x\\y\\", u"<none>"},
        {u"C:\\..\\..", u"C:\\", u"<none>"},
        {u"\\\\nas\\docs\\..\\..\\f", u"\\\\nas\\docs\\f", u"f"},
        {u"//nas/docs", u"\\\\nas\\docs", u"docs"},
        {u"\\\\?\\C:\\a\\..\\b", u"\\\\?\\C:\\a\\..\\b", u"b"},  // taken as it stands
        {u"Q:\\unmapped\\drive", u"Q:\\unmapped\\drive", u"drive"},
    };
    for (const auto& c : cases) {
        std::u16string filePart;
        EXPECT_EQ(FullPath(c.path, &filePart), c.full);
        EXPECT_EQ(filePart, c.filePart);
    }
    const std::u16string here = PosixPathToWindows(std::filesystem::current_path().string());
    EXPECT_EQ(FullPath(u"rel\\x"), here + u"\\rel\\x");
    EXPECT_EQ(FullPath(u"\\rooted"), u"C:\\rooted");
    EXPECT_EQ(FullPath(u""), u"<failed>");
    EXPECT_EQ(FullPath(u"\\\\server"), u"<failed>");

    WCHAR small[4];
    EXPECT_EQ(GetFullPathNameW(u"C:\\abcdef", 4, small, nullptr), 10u);  // the size with its terminator
}

TEST(Paths, DrivesAndSharesComeFromTheRegistry)
{
    TempFolder data, docs;
    ScopedHives hives("[System\\Drives]\nD=" + data.path().string() +
                          "/\n[System\\Shares]\n\\\\nas\\docs=" + docs.path().string() + "\n",
                      "[System\\Drives]\ne=" + docs.path().string() + "\n");
    EXPECT_EQ(ToPosix(u"d:\\x\\y"), data.path().string() + "/x/y");
    EXPECT_EQ(ToPosix(u"\\\\NAS\\Docs\\f"), docs.path().string() + "/f");
    EXPECT_EQ(ToPosix(u"\\\\?\\UNC\\nas\\docs\\f"), docs.path().string() + "/f");
    EXPECT_EQ(ToPosix(u"E:\\"), docs.path().string());
    EXPECT_EQ(ToPosix(u"\\\\?\\C:\\etc"), "/etc");
    EXPECT_EQ(PosixPathToWindows(data.path().string() + "/x"), u"D:\\x");
    EXPECT_EQ(PosixPathToWindows(data.path().string()), u"D:\\");
    EXPECT_EQ(PosixPathToWindows("/etc/passwd"), u"C:\\etc\\passwd");

    EXPECT_EQ(ToPosix(u"Q:\\x"), "<failed>");
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(ToPosix(u"\\\\other\\share\\x"), "<failed>");
    EXPECT_EQ(GetLastError(), ERROR_BAD_NETPATH);
    EXPECT_EQ(ToPosix(u"\\\\.\\pipe\\x"), "<failed>");
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST(Paths, NamesAreFoundIgnoringCase)
{
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "Mixed" / "Ünïcode");
    folder.Write("Mixed/Ünïcode/File.TXT", "x");
    const std::u16string root = Windows(folder.path());
    EXPECT_EQ(ToPosix(root + u"\\mixed\\üNÏCODE\\file.txt"), (folder.path() / "Mixed/Ünïcode/File.TXT").string());
    // Below the first missing name the rest is kept as given, for files yet to be made.
    EXPECT_EQ(ToPosix(root + u"\\MIXED\\New\\Name"), (folder.path() / "Mixed/New/Name").string());
    // An exact name wins over one that differs only in case.
    folder.Write("mixed", "y");
    EXPECT_EQ(ToPosix(root + u"\\mixed"), (folder.path() / "mixed").string());
    EXPECT_EQ(GetFileAttributesW((root + u"\\MIXED\\ÜNÏCODE").c_str()), FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Paths, AttributesWithoutOpening)
{
    TempFolder folder;
    const std::u16string root = Windows(folder.path());
    folder.Write("plain", "x");
    folder.Write(".hidden", "x");
    folder.Write("locked", "x");
    chmod((folder.path() / "locked").c_str(), 0444);
    ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.path() / "plain", folder.path() / "link");

    struct Case {
        std::u16string_view name;
        DWORD attributes;
    };
    const Case cases[] = {
        {u"", FILE_ATTRIBUTE_DIRECTORY},
        {u"\\plain", FILE_ATTRIBUTE_ARCHIVE},
        {u"\\.hidden", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
        {u"\\locked", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
        {u"\\fifo", FILE_ATTRIBUTE_DEVICE},  // a reader would block here: it must not be opened
        {u"\\link", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileAttributesW((root + std::u16string(c.name)).c_str()), c.attributes)
            << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(GetFileAttributesW(u"C:\\"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(u"C:\\dev\\null"), FILE_ATTRIBUTE_DEVICE);

    EXPECT_EQ(GetFileAttributesW((root + u"\\missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW((root + u"\\missing\\below").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace

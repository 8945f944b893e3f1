// Every POSIX name survives the way through its Windows path and back: real files with awkward names
// are found through their Windows paths.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "PlatformTestSupport.h"
#include "platform/Paths.h"

using platform_test::TempFolder;

namespace {

struct Name {
    std::string posix;
    std::u16string windows;  // the name as it reads in the Windows path
};

const Name kNames[] = {
    {"plain.txt", u"plain.txt"},
    {"caf\xC3\xA9", u"caf\u00E9"},
    {"latin1-\xE9", u"latin1-\xDCE9"},  // not UTF-8
    {"back\\slash", u"back\uF05Cslash"},
    {"co:lon*star?", u"co\uF03Alon\uF02Astar\uF03F"},
    {"tab\there", u"tab\uF009here"},
    {"esc\xEF\x80\xAA", u"esc\xDCEF\xDC80\xDCAA"},  // the UTF-8 of an escape is escaped bytewise
    {"\xED\xB3\xA9", u"\xDCED\xDCB3\xDCA9"},        // the UTF-8 of a byte escape is not UTF-8
    {"emoji\xF0\x9F\x98\x80", u"emoji\U0001F600"},
};

TEST(PathNames, AwkwardNamesSurviveTheRoundTrip)
{
    TempFolder folder;
    const std::u16string root = PosixPathToWindows(folder.path().string());
    for (const auto& name : kNames) {
        SCOPED_TRACE(name.posix);
        const std::string posix = folder.path().string() + "/" + name.posix;
        const int fd = open(posix.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        close(fd);
        const std::u16string windows = PosixPathToWindows(posix);
        EXPECT_EQ(windows, root + u"\\" + name.windows);
        EXPECT_EQ(GetFileAttributesW(windows.c_str()), FILE_ATTRIBUTE_ARCHIVE);
        std::string back;
        ASSERT_TRUE(WindowsPathToPosix(windows, &back));
        EXPECT_EQ(back, posix);
    }
}

TEST(PathNames, PathsBeyondTheWindowsLimit)
{
    TempFolder folder;
    std::filesystem::path deep = folder.path();
    for (int i = 0; i < 12; ++i)
        deep /= std::string(40, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    const auto file = deep / "end.txt";
    std::ofstream(file) << "x";
    const std::u16string windows = PosixPathToWindows(file.string());
    ASSERT_GT(windows.size(), 500u);
    EXPECT_EQ(GetFileAttributesW(windows.c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(GetFileAttributesW((u"\\\\?\\" + windows).c_str()), FILE_ATTRIBUTE_ARCHIVE);
    const DWORD size = GetFullPathNameW(windows.c_str(), 0, nullptr, nullptr);
    EXPECT_EQ(size, windows.size() + 1);
}

TEST(PathNames, WindowsNamesWithoutPosixForm)
{
    std::string posix;
    EXPECT_FALSE(WindowsPathToPosix(u"C:\\lone\xD800high", &posix));
    EXPECT_FALSE(WindowsPathToPosix(std::u16string(u"C:\\nul\0x", 8), &posix));
    // A character Windows forbids, typed as itself, is that byte.
    ASSERT_TRUE(WindowsPathToPosix(u"C:\\tmp\\a*b", &posix));
    EXPECT_EQ(posix, "/tmp/a*b");
}

}  // namespace

// The shortcuts for plain paths against the general conversions, on random paths over the characters
// and names that either treats specially, with a drive and a share mapped below the root.

#include <gtest/gtest.h>

#include <random>

#include "PathShortcuts.h"
#include "PlatformTestSupport.h"
#include "platform/Paths.h"

using platform_test::ScopedHives;
using platform_test::TempFolder;

namespace {

constexpr int kRounds = 20000;
constexpr unsigned kSeed = 20261229;
constexpr int kMaxNames = 5;
constexpr int kMaxNameLength = 4;
// Enough paths are plain that the shortcuts are seen to answer, not only to refuse.
constexpr int kOneInThisManyTaken = 20;

// Pieces a name is made of: plain letters, dots, every kind of separator, characters escaped in
// Windows names, a control character, a byte that is no UTF-8 and one that starts UTF-8.
const std::string kPosixPieces[] = {"a", "B", "z", ".", "..", " ", "/", "\\", ":", "*", "\t", "\xE9", "\xC3\xA9", "~"};
const std::u16string kWindowsPieces[] = {u"a", u"B",  u".",      u"..",     u" ",      u"\\", u"/", u":",
                                         u"*", u"\t", u"\u00E9", u"\uF03A", u"\xDCE9", u"~",  u"?"};

template <typename Text, size_t N>
Text RandomNames(std::mt19937& random, const Text (&pieces)[N], const Text& separator)
{
    Text path;
    const int names = std::uniform_int_distribution<int>(0, kMaxNames)(random);
    for (int n = 0; n < names; ++n) {
        path += separator;
        const int length = std::uniform_int_distribution<int>(1, kMaxNameLength)(random);
        for (int i = 0; i < length; ++i) {
            // Mostly letters, so that many paths are plain.
            const bool letter = std::uniform_int_distribution<int>(0, 2)(random) != 0;
            path += letter ? pieces[std::uniform_int_distribution<int>(0, 2)(random)]
                           : pieces[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
        }
    }
    return path;
}

class PathShortcuts : public ::testing::Test {
protected:
    // D: is the data folder; the share \\nas\docs a folder below it, so that the longest root wins.
    PathShortcuts()
        : hives_("[System\\Drives]\nD=" + data_.path().string() +
                 "/\n[System\\Shares]\n\\\\nas\\docs=" + data_.path().string() + "/docs\n")
    {
    }

    TempFolder data_;
    ScopedHives hives_;
};

TEST_F(PathShortcuts, PosixToWindowsAsTheGeneralConversion)
{
    const std::string roots[] = {"", data_.path().string(), data_.path().string() + "/docs", "relative", "/tmp/"};
    std::mt19937 random(kSeed);
    int taken = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string& root = roots[std::uniform_int_distribution<size_t>(0, std::size(roots) - 1)(random)];
        const std::string path = root + RandomNames(random, kPosixPieces, std::string("/"));
        SCOPED_TRACE(path);
        const std::u16string general = PLATFORM::GeneralPosixToWindows(path);
        std::u16string shortcut = u"untouched";
        if (PLATFORM::ShortPosixToWindows(path, PLATFORM::BorrowPathMounts(), &shortcut)) {
            ++taken;
            ASSERT_EQ(shortcut, general);
        } else {
            ASSERT_EQ(shortcut, u"untouched");
        }
        ASSERT_EQ(PosixPathToWindows(path), general);
    }
    EXPECT_GT(taken, kRounds / kOneInThisManyTaken);
}

TEST_F(PathShortcuts, WindowsToExactPosixAsTheGeneralConversion)
{
    const std::u16string roots[] = {u"C:", u"d:", u"D:", u"Q:", u"\\\\nas\\docs", u"\\\\?\\C:", u"C", u"", u"1:"};
    std::mt19937 random(kSeed);
    int taken = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::u16string& root = roots[std::uniform_int_distribution<size_t>(0, std::size(roots) - 1)(random)];
        const std::u16string path = root + RandomNames(random, kWindowsPieces, std::u16string(u"\\"));
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        std::string general = "untouched";
        const bool converted = PLATFORM::GeneralWindowsToExactPosix(path, &general);
        std::string shortcut = "untouched";
        if (PLATFORM::ShortWindowsToExactPosix(path, PLATFORM::BorrowPathMounts(), &shortcut)) {
            ++taken;
            ASSERT_TRUE(converted);
            ASSERT_EQ(shortcut, general);
        } else {
            ASSERT_EQ(shortcut, "untouched");
        }
        std::string exact = "untouched";
        ASSERT_EQ(WindowsPathToExactPosix(path, &exact), converted);
        ASSERT_EQ(exact, general);
    }
    EXPECT_GT(taken, kRounds / kOneInThisManyTaken);
}

}  // namespace

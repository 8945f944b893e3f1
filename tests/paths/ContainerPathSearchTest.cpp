// Compiled path searches over real folders and a fake portable device: where the literal root ends,
// the levels below it, and how folders met during a walk match them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/paths/ContainerPathSearch.h"
#include "common/LogCapture.h"
#include "paths/PathsFixtures.h"

namespace {

using pathtest::CFakeDevices;
using pathtest::CTree;
using pathtest::Narrow;
using Texts = std::vector<std::u16string>;

// S_OK from a Match call is the answer for "no match", not for a hit, so the results here are
// compared with kMatch by equality and never just tested for success.
constexpr HRESULT kMatch = INTERNAL_IFC::SEARCH_S_MATCH;

// Collects level texts from 0 up until IsBeyondLastLevel says stop, which is the loop's only end.
// A path that is all root gives an empty list.
Texts LevelsOf(CContainerPathSearch& search)
{
    Texts levels;
    for (int level = 0; !search.IsBeyondLastLevel(level); ++level)
        levels.push_back(search.GetLevelText(level).str());
    return levels;
}

TEST(ContainerPathSearchTest, ExistingPathsAreTakenLiterally)
{
    // Database starts with the letters of Data, so a root compared as a bare text prefix would
    // wrongly take it in. The brackets, space and dot of the third name would matter in a pattern.
    const CTree tree({"Data/sub", "Database", "x (1).d"});
    CContainerPathSearch search;
    ASSERT_EQ(search.SetPath(tree.Path("Data") + u"\\", PathExpressionType::Dos, 0, nullptr), S_OK);
    EXPECT_EQ(search.GetRoot(), tree.LongPath("Data") + u"\\");
    EXPECT_TRUE(search.IsBeyondLastLevel(0));
    EXPECT_EQ(search.GetPathKind(), PathKind::FileSystem);
    EXPECT_EQ(search.GetDeviceId(), u"");
    // No levels follow the root, so requireAllLevels has nothing left to ask for. Case is ignored,
    // and any.txt need not exist because only texts are compared.
    EXPECT_EQ(search.MatchPath(tree.LongPath("data\\sub\\any.txt"), false, true), kMatch);
    EXPECT_EQ(search.MatchPath(tree.LongPath("Database\\"), false, false), S_OK);

    // Without a final backslash the root is still a whole name.
    ASSERT_EQ(search.SetPath(tree.Path("Data"), PathExpressionType::Dos, 0, nullptr), S_OK);
    EXPECT_EQ(search.GetRoot(), tree.LongPath("Data"));
    EXPECT_EQ(search.MatchPath(tree.LongPath("Data"), false, false), kMatch);
    EXPECT_EQ(search.MatchPath(tree.LongPath("Data\\sub\\"), false, false), kMatch);
    // The root text Data is a prefix of this path, but the character after it is b. A root without
    // a final backslash must be followed by a separator or by the end of the path.
    EXPECT_EQ(search.MatchPath(tree.LongPath("Database\\"), false, false), S_OK);

    // Characters that would end a pattern's root mean nothing in a path that exists.
    ASSERT_EQ(search.SetPath(tree.Path("x (1).d"), PathExpressionType::Regex, 0, nullptr), S_OK);
    EXPECT_EQ(search.GetRoot(), tree.LongPath("x (1).d"));
    EXPECT_TRUE(search.IsBeyondLastLevel(0));
    // Regex was asked for, yet a path that exists is reported as Plain.
    EXPECT_EQ(search.GetExpressionType(), PathExpressionType::Plain);
}

TEST(ContainerPathSearchTest, PatternPathsSplitAtTheirFirstSpecialCharacter)
{
    const CTree tree({"Data"});
    // type is an int because the cases draw on both PathExpressionType and EngineKind.
    struct Case {
        int type;
        std::string path;  // below the tree
        std::string root;  // below the tree, "" for the tree itself
        Texts levels;
    };
    // The root ends at the last backslash before the special character. In the Regex case that
    // character is the bracket in "Program Files (x86)", so the whole folder name becomes level 0
    // and the root falls back to the tree. Only parts closed by a backslash become levels: *.txt
    // has none after it and yields no level.
    const Case cases[] = {
        {PathExpressionType::Dos, "Data\\*\\Logs\\", "Data", {u"*", u"Logs"}},
        {PathExpressionType::Dos, "Data\\*.txt", "Data", {}},
        {PathExpressionType::Regex, "Program Files (x86)\\Ap.*\\", "", {u"Program Files (x86)", u"Ap.*"}},
        {PathExpressionType::Boolean, "Data\\new folder\\", "Data", {u"new folder"}},
        {EngineKind::BooleanWholeWord, "Data\\logs.old\\", "Data", {u"logs.old"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CContainerPathSearch search;
        ASSERT_EQ(search.SetPath(tree.Path(c.path), c.type, 0, nullptr), S_OK);
        // LongPath of an empty name is the tree without a final backslash, so adding one here
        // suits both kinds of case.
        EXPECT_EQ(search.GetRoot(), tree.LongPath(c.root) + u"\\");
        EXPECT_EQ(LevelsOf(search), c.levels);
        EXPECT_EQ(search.GetPathKind(), PathKind::FileSystem);
    }
}

TEST(ContainerPathSearchTest, DosLevelsMatchTheFoldersOfAWalk)
{
    const CTree tree({"Data"});
    CContainerPathSearch search;
    // Gives the root Data and two levels for all cases below: * at index 0 and Logs at index 1.
    ASSERT_EQ(search.SetPath(tree.Path("Data\\*\\Logs\\"), PathExpressionType::Dos, 0, nullptr), S_OK);
    struct Case {
        std::string path;  // below the tree
        bool patternForLastPart;
        bool requireAllLevels;
        HRESULT expected;
    };
    const Case cases[] = {
        {"Data\\x\\Logs\\", false, false, kMatch},
        {"Data\\x\\Logs\\", true, true, kMatch},
        {"Data\\x\\logs\\deeper\\file.txt", false, true, kMatch},
        {"Data\\x\\", true, false, kMatch},
        {"Data\\x\\", true, true, S_OK},
        {"Data\\x\\", false, false, S_OK},  // x is not the text *
        {"Data\\x\\Other\\", false, false, S_OK},
        {"Data\\", false, false, kMatch},
        {"Data\\", false, true, S_OK},
        {"Elsewhere\\x\\Logs\\", false, false, S_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search.MatchPath(tree.LongPath(c.path), c.patternForLastPart, c.requireAllLevels), c.expected)
            << c.path << " " << c.patternForLastPart << c.requireAllLevels;
    // MatchLevel applies the level's pattern, while MatchLevelText compares with the level as it
    // was written, ignoring case. So * accepts any name in the first call, but only itself in the
    // second.
    EXPECT_EQ(search.MatchLevel(u"anything", 0), kMatch);
    EXPECT_EQ(search.MatchLevelText(u"*", 0), kMatch);
    EXPECT_EQ(search.MatchLevelText(u"x", 0), S_OK);
    EXPECT_EQ(search.MatchLevelText(u"LOGS", 1), kMatch);
}

TEST(ContainerPathSearchTest, PlainPathsGoDownIntoAFileAndMatchExactNames)
{
    // archive.zip is created as an empty file, not a folder, so nothing can exist on disk below
    // it.
    const CTree tree({"Data"}, {"Data/archive.zip"});
    CContainerPathSearch search;
    ASSERT_EQ(search.SetPath(tree.Path("Data\\archive.zip\\inner\\a+b\\"), PathExpressionType::Plain, 0, nullptr),
              S_OK);
    // The root stops at the file, the deepest part that exists, and gains a backslash. What
    // follows becomes levels even though the path has no pattern in it.
    EXPECT_EQ(search.GetRoot(), tree.LongPath("Data\\archive.zip") + u"\\");
    EXPECT_EQ(LevelsOf(search), (Texts{u"inner", u"a+b"}));
    // Plain went in, but with levels to match the search reports Regex. The checks below show what
    // that must not change: "the inner" contains inner but is refused, so the whole name has to
    // fit, and the + is literal. Read as an operator, a+b would accept aab and refuse a+b.
    EXPECT_EQ(search.GetExpressionType(), PathExpressionType::Regex);
    EXPECT_EQ(search.MatchLevel(u"INNER", 0), kMatch);
    EXPECT_EQ(search.MatchLevel(u"the inner", 0), S_OK);
    EXPECT_EQ(search.MatchLevel(u"a+b", 1), kMatch);
    EXPECT_EQ(search.MatchLevel(u"aab", 1), S_OK);
    EXPECT_EQ(search.MatchPath(tree.LongPath("Data\\archive.zip\\Inner\\A+B\\x"), false, true), kMatch);
}

TEST(ContainerPathSearchTest, PathsThatDoNotExistAreNotUsable)
{
    // Drives are read from the hive, so an empty one leaves Z: without a folder whatever the
    // machine has set up. It must outlive the loop below.
    const platform_test::ScopedHives noDrives;
    const CTree tree({"Data"});
    struct Case {
        std::u16string path;
        int type;
        std::u16string logged;
    };
    // The logged text shows which part was looked up: the whole path for Plain ones, only the root
    // before the * for the Dos pattern, and the drive's own root for Z:. Data exists in the first
    // case, but it is a folder, and levels below a Plain path are accepted only under a file.
    const Case cases[] = {
        {tree.Path("Data\\missing\\x\\"), PathExpressionType::Plain, tree.LongPath("Data\\missing\\x\\")},
        {tree.Path("Missing\\*\\"), PathExpressionType::Dos, tree.LongPath("Missing") + u"\\"},
        {tree.Path("Data\\missing"), PathExpressionType::Plain, tree.LongPath("Data\\missing")},
        {u"Z:\\x\\", PathExpressionType::Plain, u"Unable to read attributes for: \\\\?\\Z:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.path));
        // Made anew for each path, so a message from an earlier case cannot satisfy the check.
        const LogCapture log;
        CContainerPathSearch search;
        EXPECT_EQ(search.SetPath(c.path, c.type, 0, nullptr), kPathNotUsable);
        bool named = false;
        for (const auto& entry : log.Entries())
            named = named || entry.text.find(c.logged) != std::u16string::npos;
        EXPECT_TRUE(named);
        // A failed path leaves nothing half-made behind.
        EXPECT_EQ(search.GetRoot(), u"");
        EXPECT_TRUE(search.IsBeyondLastLevel(0));
        EXPECT_EQ(search.GetPathKind(), PathKind::Unset);
    }
}

TEST(ContainerPathSearchTest, DevicePathsNameADeviceAndItsFolders)
{
    // Must live as long as the searches, since it holds both the mount folders and the runtime
    // folder setting that leads to them.
    const CFakeDevices devices;
    const std::string mount = devices.Add("mtp:host=Phone", {"Card/DCIM"});
    CContainerPathSearch search;
    // With no drive or leading separator, the first part is taken as a device name. It is found
    // ignoring case, the root then takes the device's own spelling, and forward slashes divide
    // levels as backslashes do.
    ASSERT_EQ(search.SetPath(u"phone/Card/DCIM/", PathExpressionType::Plain, 0, nullptr), S_OK);
    EXPECT_EQ(search.GetRoot(), u"Phone\\");
    EXPECT_EQ(LevelsOf(search), (Texts{u"Card", u"DCIM"}));
    EXPECT_EQ(search.GetPathKind(), PathKind::PortableDevice);
    EXPECT_EQ(search.GetDeviceId(), PosixPathToWindows(mount));
    EXPECT_EQ(search.MatchPath(u"Phone\\card\\dcim\\", false, true), kMatch);

    // A second path replaces the first, levels and all.
    ASSERT_EQ(search.SetPath(u"Phone\\Music\\", PathExpressionType::Plain, 0, nullptr), S_OK);
    // The fake device has no Music folder, so success here shows that folders below a device are
    // not checked when the path is set.
    EXPECT_EQ(LevelsOf(search), Texts{u"Music"});
    const CTree tree({"Data"});
    ASSERT_EQ(search.SetPath(tree.Path("Data"), PathExpressionType::Plain, 0, nullptr), S_OK);
    EXPECT_EQ(search.GetPathKind(), PathKind::FileSystem);
    // Going from a device to a real folder has to clear the device id too, or the search would
    // report a file-system path tied to a phone.
    EXPECT_EQ(search.GetDeviceId(), u"");
    EXPECT_TRUE(search.IsBeyondLastLevel(0));

    // Relative and empty paths are device names too.
    for (const char16_t* path : {u"Tablet\\x\\", u"Data\\x\\", u""}) {
        const LogCapture log;
        // A Data folder exists in the tree, but a relative path is not looked up on disk, so Data
        // is just an unknown device. The empty path names none either.
        EXPECT_EQ(search.SetPath(path, PathExpressionType::Plain, 0, nullptr), kNoSuchDevice) << Narrow(path);
        EXPECT_EQ(search.GetPathKind(), PathKind::Unset);
    }
}

TEST(ContainerPathSearchTest, LevelsOutOfRangeAreRefusedNotRead)
{
    const CTree tree({"Data"});
    CContainerPathSearch search;
    // Before any path is set there are no levels, so even index 0 is out of range.
    EXPECT_EQ(search.MatchLevel(u"x", 0), kIndexOutOfRange);
    ASSERT_EQ(search.SetPath(tree.Path("Data\\*\\Logs\\"), PathExpressionType::Dos, 0, nullptr), S_OK);
    // The path has levels 0 and 1, so 2 is the first index past the end and -1 the first below it.
    for (const int level : {-1, 2, 1000}) {
        EXPECT_EQ(search.MatchLevel(u"x", level), kIndexOutOfRange) << level;
        EXPECT_EQ(search.MatchLevelText(u"x", level), kIndexOutOfRange) << level;
        // The text getter has no error to return: an empty text stands for a bad index, and
        // IsBeyondLastLevel is the way to ask about the end.
        EXPECT_EQ(search.GetLevelText(level), u"") << level;
    }
    EXPECT_FALSE(search.IsBeyondLastLevel(1));
    EXPECT_TRUE(search.IsBeyondLastLevel(2));
}

TEST(ContainerPathSearchTest, KindsThatMakeNoEngineCannotCompileLevels)
{
    const CTree tree({"Data"});
    const LogCapture log;
    CContainerPathSearch search;
    // The root Data exists, so the failure comes from the level x.y, which needs an engine that
    // this kind does not provide.
    EXPECT_TRUE(FAILED(search.SetPath(tree.Path("Data\\x.y\\"), EngineKind::None, 0, nullptr)));
    // The level that failed to compile must not stay behind as a usable one.
    EXPECT_TRUE(search.IsBeyondLastLevel(0));
}

}  // namespace

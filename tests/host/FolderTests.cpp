/*
 * Tests where the application looks for its folders, and how macros naming those folders are
 * expanded in text. The answers depend on the environment, the home folder and the registry hives,
 * so each is redirected to scratch data first. Expected paths are converted to Windows form, since
 * that is what the folder manager returns. Helpers create a new manager for each question and
 * check the result code, leaving the tests to compare plain strings.
 */
#include <unistd.h>

#include <filesystem>

#include "HostTestSupport.h"
#include "Prefhold.h"
#include "platform/Registry.h"

namespace {

using hosttest::ScopedEnv;
using hosttest::ScratchFolder;
using PREFHOLD::IAppFolderMgr;

// A new manager on each call means that a variable changed midway through a test counts, whether
// it is read at creation or at the question.
std::shared_ptr<IAppFolderMgr> Folders()
{
    std::shared_ptr<IAppFolderMgr> folders;
    EXPECT_EQ(PREFHOLD::CreateAppFolderMgr(&folders), S_OK);
    return folders;
}

// Takes the getter as a member pointer so that one helper serves all folders. The call goes
// through get() because shared_ptr has no ->* operator; the temporary owner lives until the call
// is done.
std::u16string Get(HRESULT (IAppFolderMgr::*getter)(std::u16string*))
{
    std::u16string folder;
    EXPECT_EQ((Folders().get()->*getter)(&folder), S_OK);
    return folder;
}

std::u16string Expand(const std::u16string& text)
{
    std::u16string out;
    EXPECT_EQ(Folders()->ExpandMacros(text, &out), S_OK);
    return out;
}

// A home of its own, without XDG variables, for each test.
class AppFolders : public testing::Test {
protected:
    // Has to stay the first member: members are initialized in order of declaration, and the HOME
    // variable below takes its value from this folder.
    ScratchFolder home_;
    ScopedEnv homeVariable_{"HOME", home_.Posix()};
    ScopedEnv config_{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnv cache_{"XDG_CACHE_HOME", std::nullopt};
    ScopedEnv data_{"XDG_DATA_HOME", std::nullopt};
    ScopedEnv state_{"XDG_STATE_HOME", std::nullopt};
};

TEST_F(AppFolders, FollowTheXdgFoldersOfTheUser)
{
    EXPECT_EQ(Get(&IAppFolderMgr::GetConfigFolder), home_.Windows(".config/wordmill"));
    EXPECT_EQ(Get(&IAppFolderMgr::GetLogsFolder), home_.Windows(".local/state/wordmill/logs"));
    EXPECT_EQ(Get(&IAppFolderMgr::GetCacheFolder), home_.Windows(".cache/wordmill"));
    EXPECT_EQ(Get(&IAppFolderMgr::GetFavouriteSearchesFolder), home_.Windows(".local/share/wordmill/searches"));
    EXPECT_EQ(Get(&IAppFolderMgr::GetIndexFolder), home_.Windows(".local/share/wordmill/index"));
    EXPECT_EQ(Get(&IAppFolderMgr::GetIndexLogFolder), home_.Windows(".local/state/wordmill/index-logs"));

    // Overrides the fixture's settings for the rest of the test. An absolute folder is used with
    // "wordmill" added, while a relative one is ignored and the default under the home folder
    // applies.
    ScopedEnv cache("XDG_CACHE_HOME", home_.Posix("elsewhere"));
    ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
    EXPECT_EQ(Get(&IAppFolderMgr::GetCacheFolder), home_.Windows("elsewhere/wordmill"));
    EXPECT_EQ(Get(&IAppFolderMgr::GetConfigFolder), home_.Windows(".config/wordmill"));
    EXPECT_FALSE(std::filesystem::exists(home_.Posix(".config"))) << "asking makes no folder";
}

TEST_F(AppFolders, ExpandTheirMacrosAndLeaveOtherTextAlone)
{
    ScopedEnv temp("TMPDIR", home_.Posix("tmp"));
    struct Case {
        std::u16string text;
        std::u16string expanded;
    };
    // Macro names are case-sensitive. Unknown or unclosed macros stay in the text without stopping
    // the expansion of later ones, and percent variables are not touched. A known macro with
    // nothing to name, such as the profiles in this empty home, becomes empty text. The temporary
    // folder is used as it is, without a "wordmill" subfolder.
    const Case cases[] = {
        {u"$(CacheFolder)\\x", home_.Windows(".cache/wordmill") + u"\\x"},
        {u"a;$(IndexFolder);$(LogsFolder)",
         u"a;" + Get(&IAppFolderMgr::GetIndexFolder) + u";" + Get(&IAppFolderMgr::GetLogsFolder)},
        {u"$(TempFolder)", home_.Windows("tmp")},
        {u"$(ThunderbirdProfiles)", u""},
        {u"$(cachefolder)\\x", u"$(cachefolder)\\x"},
        {u"$(Unknown)\\$(ConfigFolder)", u"$(Unknown)\\" + Get(&IAppFolderMgr::GetConfigFolder)},
        {u"C:\\plain %TEMP%", u"C:\\plain %TEMP%"},
        {u"$(Unclosed", u"$(Unclosed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expand(c.text), c.expanded) << hosttest::Narrow(c.text);
}

TEST_F(AppFolders, FindTheThunderbirdProfilesOfTheUser)
{
    std::filesystem::create_directories(home_.Posix(".thunderbird"));
    // A relative path is joined to the .thunderbird folder, and an absolute one is only converted.
    // The Install section has no Path and adds no entry, though its Default names a profile. The
    // results follow file order, separated by a semicolon.
    home_.Write(".thunderbird/profiles.ini",
                "[General]\nStartWithLastProfile=1\n\n"
                "[Profile0]\nName=default\nIsRelative=1\nPath=abcd.default\n\n"
                "[Install4F96D1932A9F858E]\nDefault=abcd.default\n\n"
                "[Profile1]\nName=work\nIsRelative=0\nPath=/srv/mail/work\n");
    EXPECT_EQ(Expand(u"$(ThunderbirdProfiles)"),
              home_.Windows(".thunderbird/abcd.default") + u";" + PosixPathToWindows("/srv/mail/work"));
}

TEST(AppPaths, AreBesideTheProgramUnlessTheRegistrySaysOtherwise)
{
    std::u16string app;
    ASSERT_EQ(PREFHOLD::GetAppPath(&app), S_OK);
    // On Linux this link leads to the running executable, here the test program, so its folder is
    // the expected application path.
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(app, PosixPathToWindows(program.parent_path().string()));

    ScratchFolder hives;
    // This file is never written, so no registry value exists and the language folder falls back
    // to "lang" beside the program.
    SetRegistryHiveFiles("", hives.Posix("none.ini"));
    std::u16string lang;
    ASSERT_EQ(PREFHOLD::GetLangFileLocation(&lang), S_OK);
    EXPECT_EQ(lang, app + u"\\lang");

    // In the file the value has doubled backslashes and the key name single ones. The hive reader
    // turns each pair in the value into one, giving D:\texts\lang.
    hives.Write("user.ini", "[Software\\Quarrow\\Delvewright]\nLanguageFolder=D:\\\\texts\\\\lang\n");
    SetRegistryHiveFiles("", hives.Posix("user.ini"));
    ASSERT_EQ(PREFHOLD::GetLangFileLocation(&lang), S_OK);
    // The hive files are set for the whole process, so the usual ones are restored as soon as the
    // value has been read.
    ResetRegistryHiveFiles();
    EXPECT_EQ(lang, u"D:\\texts\\lang");

    std::u16string root;
    ASSERT_EQ(PREFHOLD::GetRegistryPolicyRoot(&root), S_OK);
    EXPECT_EQ(root, u"Software\\Policies\\Quarrow\\Delvewright");
}

}  // namespace

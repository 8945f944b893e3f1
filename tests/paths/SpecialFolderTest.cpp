// Special folders: the macro names, the folders they stand for on Linux, and the expansion of search
// paths by macro or environment variable.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Wordmill/paths/SpecialFolder.h"
#include "common/LogCapture.h"
#include "host/HostTestSupport.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Shell.h"

namespace {

using hosttest::ScopedEnv;
using hosttest::ScratchFolder;
using Paths = std::vector<std::u16string>;

// A home folder of the test's own, with the folders named and no user-dirs.dirs unless written.
class CTestHome {
public:
    // Redirects the home, configuration and temporary folders together, so the settings of whoever
    // runs the tests cannot reach the results. Only the folders named are created.
    explicit CTestHome(const std::vector<std::string>& folders)
        : home_("HOME", scratch_.Posix()),
          config_("XDG_CONFIG_HOME", scratch_.Posix(".config")),
          temp_("TMPDIR", scratch_.Posix())
    {
        for (const auto& folder : folders)
            std::filesystem::create_directories(scratch_.Posix(folder));
    }
    std::u16string Windows(const std::string& name) const { return scratch_.Windows(name); }
    std::u16string Root() const { return PosixPathToWindows(scratch_.Posix()); }
    void Write(const std::string& name, const std::string& bytes) const { scratch_.Write(name, bytes); }

private:
    // Must stay the first member: members are initialised in the order of declaration, and the
    // three below take their values from its path.
    ScratchFolder scratch_;
    ScopedEnv home_;
    ScopedEnv config_;
    ScopedEnv temp_;
};

// out is taken by value, so the caller's list is unchanged and the result shows what the call
// left, also after a failure. Each call uses a new CSpecialFolder, so nothing found for one text
// can carry over to the next.
Paths Expand(const std::u16string& text, HRESULT expected = S_OK, Paths out = {})
{
    CSpecialFolder folders;
    EXPECT_EQ(folders.ExpandMacros(text, &out), expected) << hosttest::Narrow(text);
    return out;
}

TEST(SpecialFolderTest, NamesAndIds)
{
    CSpecialFolder folders;
    EXPECT_EQ(folders.GetFolderId(u"MyDocuments"), CSIDL_PERSONAL);
    // Two names share this id, but the way back from id to name yields only DelvemarkAppFolder, so
    // name to id to name need not return the name it began with.
    EXPECT_EQ(folders.GetFolderId(u"InstallFolder"), SpecialFolderId::AppFolder);
    EXPECT_EQ(folders.GetFolderId(u"DelvemarkAppFolder"), SpecialFolderId::AppFolder);
    EXPECT_EQ(folders.GetFolderName(SpecialFolderId::AppFolder), u"DelvemarkAppFolder");
    // Names are case-sensitive, and 0 is the answer for a name that is not known.
    EXPECT_EQ(folders.GetFolderId(u"mydocuments"), 0);
    EXPECT_EQ(folders.GetFolderId(u"NoSuchFolder"), 0);
    EXPECT_EQ(folders.GetFolderName(-5), u"");
    EXPECT_EQ(folders.MakeMacro(u"Fonts"), u"$(Fonts)");
}

TEST(SpecialFolderTest, EntriesComeInNameOrderWithTheirMacros)
{
    CSpecialFolder folders;
    std::vector<std::shared_ptr<INTERNAL_IFC::ISpecialFolderEntry>> entries;
    ASSERT_EQ(folders.GetEntries(&entries), S_OK);
    // A fixed count: adding or removing a folder name means changing it here.
    ASSERT_EQ(entries.size(), 56u);
    EXPECT_EQ(entries.front()->GetName(), u"AdministrativeTools");
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->GetMacro(), u"$(" + entries[i]->GetName() + u")");
        EXPECT_EQ(entries[i]->GetId(), folders.GetFolderId(entries[i]->GetName()));
        if (i > 0) {
            // Strictly less, so this proves both the order and that no name comes twice.
            EXPECT_LT(entries[i - 1]->GetName(), entries[i]->GetName());
        }
    }
}

TEST(SpecialFolderTest, MacrosExpandToTheUsersFolders)
{
    const CTestHome home({"Documents", "Docs", ".config/autostart"});
    EXPECT_EQ(Expand(u"$(MyDocuments)\\Projects"), Paths{home.Windows("Documents") + u"\\Projects"});
    // A macro standing alone still ends in a backslash, while Root() has none.
    EXPECT_EQ(Expand(u"$(Profile)"), Paths{home.Root() + u"\\"});
    EXPECT_EQ(Expand(u"$(Startup)\\x"), Paths{home.Windows(".config/autostart") + u"\\x"});
    EXPECT_EQ(Expand(u"$(TempFolder)\\x"), Paths{home.Root() + u"\\x"});
    // Only a separator after the macro gives way to the folder's own; any other character is kept.
    EXPECT_EQ(Expand(u"$(MyDocuments)/Projects"), Paths{home.Windows("Documents") + u"\\Projects"});
    // The folder's path brings its own separator, so the P is kept and the result is
    // Documents\Projects, not DocumentsProjects.
    EXPECT_EQ(Expand(u"$(MyDocuments)Projects"), Paths{home.Windows("Documents") + u"\\Projects"});
    EXPECT_EQ(Expand(u"$(MyDocuments)\\"), Paths{home.Windows("Documents") + u"\\"});
    // The user's own folder list wins over the usual names.
    home.Write(".config/user-dirs.dirs", "# written by the desktop\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    // Documents still exists, so only the list can have led to Docs. The $HOME in its line is
    // resolved to the test's home.
    EXPECT_EQ(Expand(u"$(MyDocuments)\\Projects"), Paths{home.Windows("Docs") + u"\\Projects"});
}

TEST(SpecialFolderTest, UnknownMacrosAndFoldersWithoutPathFail)
{
    // No folders are made, which leaves MyDocuments a known macro with nothing behind it.
    const CTestHome home({});
    LogCapture log;
    // Differs from a known macro only in case. The empty list shows that a failed expansion adds
    // nothing.
    EXPECT_EQ(Expand(u"$(mydocuments)\\x", INTERNAL_IFC::FOLDER_E_UNKNOWN_MACRO), Paths{});
    EXPECT_TRUE(log.LoggedOneError(INTERNAL_IFC::FOLDER_E_UNKNOWN_MACRO, u"Checking macro"));
    // Neither the Windows folder nor a Documents folder that does not exist has a path.
    EXPECT_EQ(Expand(u"$(WindowsFolder)\\x", INTERNAL_IFC::FOLDER_E_NO_PATH), Paths{});
    EXPECT_EQ(Expand(u"$(MyDocuments)", INTERNAL_IFC::FOLDER_E_NO_PATH), Paths{});
}

TEST(SpecialFolderTest, EnvironmentVariablesExpandWhenNoMacroLeads)
{
    const ScratchFolder other;
    const ScopedEnv folder("WM_TEST_FOLDER", other.Posix());
    // A colon separates the entries, as in a POSIX path list, and each becomes a result of its
    // own. The folder x is never created, so entries are not dropped for being missing.
    const ScopedEnv list("WM_TEST_LIST", other.Posix() + ":" + other.Posix("x"));
    const std::u16string otherRoot = PosixPathToWindows(other.Posix());
    EXPECT_EQ(Expand(u"%WM_TEST_FOLDER%\\x"), Paths{otherRoot + u"\\x"});
    // Variable names are found ignoring case, unlike macro names, and no final backslash is added.
    EXPECT_EQ(Expand(u"%wm_test_folder%"), Paths{otherRoot});
    EXPECT_EQ(Expand(u"%WM_TEST_LIST%"), (Paths{otherRoot, other.Windows("x")}));
    // An unknown variable, a macro further in and a plain path all stay as written.
    EXPECT_EQ(Expand(u"%WM_TEST_UNSET%\\x"), Paths{u"%WM_TEST_UNSET%\\x"});
    // A macro counts only at the very start of the text; here it is left in place and the call
    // still succeeds.
    EXPECT_EQ(Expand(u"C:\\x\\$(MyDocuments)"), Paths{u"C:\\x\\$(MyDocuments)"});
    EXPECT_EQ(Expand(u"C:\\data"), Paths{u"C:\\data"});
}

TEST(SpecialFolderTest, ExpansionAppendsToWhatTheListHolds)
{
    const CTestHome home({"Documents"});
    const Paths before{u"C:\\earlier"};
    // The earlier entry stays in front, so several search paths can be expanded into one list.
    EXPECT_EQ(Expand(u"C:\\data", S_OK, before), (Paths{u"C:\\earlier", u"C:\\data"}));
    EXPECT_EQ(Expand(u"$(MyDocuments)\\x", S_OK, before), (Paths{u"C:\\earlier", home.Windows("Documents") + u"\\x"}));
}

TEST(SpecialFolderTest, AllLocalDrivesHonoursTheHiddenDriveMask)
{
    const ScratchFolder data;
    // D leads to a real folder and E to none, so E must be missing from the drives. C appears
    // without an entry here.
    const std::string drives = "[System\\Drives]\nD=" + data.Posix() + "\nE=/no/such/folder\n";
    {
        const platform_test::ScopedHives hives({}, drives);
        EXPECT_EQ(Expand(u"$(AllLocalDrives)"), (Paths{u"C:\\", u"D:\\"}));
    }
    const std::string hidden = drives +
                               "[Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer]\n"
                               "NoDrives=dword:8\n";
    // NoDrives is a bit mask with A as bit 0, so 8 is bit 3, which hides D and leaves C. The first
    // hive's scope has ended by now, so the two sets of values do not overlap.
    const platform_test::ScopedHives hives({}, hidden);
    EXPECT_EQ(Expand(u"$(AllLocalDrives)"), Paths{u"C:\\"});
}

}  // namespace

// The container path manager over real folders and a real policy hive: which typed paths the policy
// lets through, how the hives and values are read, and the expansion into several searches.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Wordmill/frame/ErrorCodes.h"
#include "Wordmill/paths/ContainerPathMgr.h"
#include "common/LogCapture.h"
#include "paths/PathsFixtures.h"

namespace {

using pathtest::CFakeDevices;
using pathtest::CTree;
using pathtest::Narrow;
using pathtest::PolicyHive;
using pathtest::RegexQuoted;
using pathtest::ScopedEnv;
using platform_test::ScopedHives;
using Searches = std::vector<std::shared_ptr<INTERNAL_IFC::IContainerPathSearch>>;
using Engines = std::vector<std::shared_ptr<INTERNAL_IFC::IExpressionEngine>>;
using Texts = std::vector<std::u16string>;

// What one call gave back. The roots are worth reading even with a failing hr, since searches made
// before a refusal are kept.
struct Outcome {
    HRESULT hr;
    Texts roots;
    bool hasLevels;
};

Outcome Create(CContainerPathMgr& mgr, const std::u16string& path, int type = PathExpressionType::Plain)
{
    Searches searches;
    bool hasLevels = false;
    const HRESULT hr = mgr.CreatePathSearches(path, type, 0, nullptr, &searches, &hasLevels);
    Texts roots;
    for (const auto& search : searches)
        roots.push_back(search->GetRoot().str());
    return {hr, roots, hasLevels};
}

// Uses a new manager for each path, so that the policy is read from the hives in place at that
// moment; a manager that has loaded its lists goes on using them.
HRESULT CreateResult(const std::u16string& path)
{
    CContainerPathMgr mgr;
    return Create(mgr, path).hr;
}

// "^" and the folder below the tree, quoted.
std::u16string Anchored(const CTree& tree, const std::string& name)
{
    // The quoting makes backslashes and dots in the path stand for themselves. There is no end
    // anchor, so the entry also covers everything below the folder.
    return u"^" + RegexQuoted(tree.Path(name));
}

std::u16string WithSlashes(std::u16string path)
{
    for (auto& ch : path)
        if (ch == u'\\')
            ch = u'/';
    return path;
}

class PolicyTest : public ::testing::Test {
protected:
    const CTree tree_{{"allowed/sub", "secret", "other"}};
};

TEST_F(PolicyTest, DisabledPathsAreRefusedHoweverTheyAreWritten)
{
    // The first argument of PolicyHive is the allowed list and the second the disabled one;
    // nullopt leaves that value out of the hive.
    const ScopedHives hives(PolicyHive(std::nullopt, Anchored(tree_, "secret")));
    const std::u16string secret = tree_.Path("secret");
    // The check works on the resolved path: "allowed\..\secret" is refused because it ends in the
    // secret folder, while "allowed\..\other" passes, so ".." alone is no reason to refuse. Letter
    // case, doubled or forward slashes, the "\\?\" prefix and a wildcard below the folder make no
    // difference either.
    const struct {
        std::u16string path;
        HRESULT expected;
    } cases[] = {
        {tree_.Path("allowed\\sub"), S_OK},
        {tree_.Path("allowed\\..\\other"), S_OK},
        {secret, kPathRefusedByPolicy},
        {tree_.Path("SECRET"), kPathRefusedByPolicy},
        {tree_.Path("allowed\\..\\secret"), kPathRefusedByPolicy},
        {tree_.Path("allowed\\sub\\..\\.\\..\\secret\\"), kPathRefusedByPolicy},
        {tree_.Path("\\secret"), kPathRefusedByPolicy},
        {tree_.Path("allowed\\..\\\\secret"), kPathRefusedByPolicy},
        {WithSlashes(secret), kPathRefusedByPolicy},
        {u"\\\\?\\" + tree_.Path("allowed\\..\\secret"), kPathRefusedByPolicy},
        {WithSlashes(u"\\\\?\\" + secret), kPathRefusedByPolicy},
        {tree_.Path("secret\\*\\"), kPathRefusedByPolicy},
    };
    for (const auto& c : cases) {
        const LogCapture log;
        EXPECT_EQ(CreateResult(c.path), c.expected) << Narrow(c.path);
    }
}

TEST_F(PolicyTest, EveryAllowedEntryMustMatch)
{
    {
        // Lives in a block of its own, so that these hives are gone before the next ones are set
        // up.
        const ScopedHives hives(PolicyHive(Anchored(tree_, "allowed"), std::nullopt));
        const LogCapture log;
        EXPECT_EQ(CreateResult(tree_.Path("allowed\\sub")), S_OK);
        EXPECT_EQ(CreateResult(tree_.Path("other")), kPathRefusedByPolicy);
        // The typed text begins with the allowed folder, but the path leads out of it, and it is
        // the result that must match.
        EXPECT_EQ(CreateResult(tree_.Path("allowed\\..\\other")), kPathRefusedByPolicy);
    }
    // One entry for drive C and one for drive D: no path is on both.
    const ScopedHives hives(PolicyHive(u"^C:;^D:", std::nullopt));
    const LogCapture log;
    // An allowed entry is a demand, not an alternative: whichever drive the tree is on, the other
    // entry fails and the path is refused.
    EXPECT_EQ(CreateResult(tree_.Path("allowed\\sub")), kPathRefusedByPolicy);
}

TEST_F(PolicyTest, NoPolicyAllowsEverything)
{
    const ScopedHives hives;
    CContainerPathMgr mgr;
    EXPECT_EQ(Create(mgr, tree_.Path("secret")).hr, S_OK);
    // Both lists start with a null entry, so finding them empty proves that the call cleared them
    // and did not merely add nothing.
    Engines allowed{nullptr};
    Engines disabled{nullptr};
    EXPECT_EQ(mgr.GetPolicyLists(&allowed, &disabled), S_OK);
    EXPECT_TRUE(allowed.empty() && disabled.empty());
}

TEST_F(PolicyTest, TheMachineHiveWinsWheneverItHoldsAUsableValue)
{
    const std::u16string secret = Anchored(tree_, "secret");
    {
        // An empty machine value is a value: it demands nothing.
        const ScopedHives hives(PolicyHive(u"", std::nullopt), PolicyHive(u"^D:", secret));
        // The machine's empty value settles the matter. If the user's list were consulted as well,
        // it would demand drive D.
        EXPECT_EQ(CreateResult(tree_.Path("allowed")), S_OK);
    }
    {
        // A machine value too long to read counts as absent, and the user's is read.
        const ScopedHives hives(PolicyHive(std::nullopt, std::u16string(40000, u'x')),
                                PolicyHive(std::nullopt, secret));
        const LogCapture log;
        // The refusal can come from the user's entry alone, since the machine's value is 40000
        // letters that do not match this path.
        EXPECT_EQ(CreateResult(tree_.Path("secret")), kPathRefusedByPolicy);
        EXPECT_EQ(CreateResult(tree_.Path("allowed")), S_OK);
    }
    {
        // A number is no list of entries.
        std::u16string root;
        PREFHOLD::GetRegistryPolicyRoot(&root);
        // Writes the hive as text, because the value has to be a number, which PolicyHive with its
        // strings cannot express.
        const ScopedHives hives("[" + Narrow(root) + "]\nDisabledSearchPaths=dword:5\n");
        CContainerPathMgr mgr;
        Engines disabled;
        // A value of the wrong type is passed over without an error. A list the caller does not
        // want may be given as null.
        EXPECT_EQ(mgr.GetPolicyLists(nullptr, &disabled), S_OK);
        EXPECT_TRUE(disabled.empty());
    }
}

TEST_F(PolicyTest, EntriesAreSplitAtSemicolonsAndSharedWithTheCaller)
{
    // Splitting gives four parts, two of them empty. These must be dropped: an empty expression
    // matches every text and would refuse every path.
    const ScopedHives hives(PolicyHive(std::nullopt, u"alpha;;beta;"));
    CContainerPathMgr mgr;
    Engines first;
    Engines again;
    ASSERT_EQ(mgr.GetPolicyLists(nullptr, &first), S_OK);
    ASSERT_EQ(mgr.GetPolicyLists(nullptr, &again), S_OK);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->GetExpression(), u"alpha");
    EXPECT_EQ(first[1]->GetExpression(), u"beta");
    // Compares pointers, so the second call has to hand out the same compiled expressions and not
    // new ones.
    EXPECT_EQ(first, again);
}

TEST_F(PolicyTest, AnEntryThatCannotDecideRefuses)
{
    {
        // An entry that does not compile refuses every path, and says why in the log.
        const ScopedHives hives(PolicyHive(std::nullopt, u"harmless;("));
        const LogCapture log;
        CContainerPathMgr mgr;
        // The path does not match "harmless", so the failure comes from the entry with the open
        // bracket. A broken disabled list must not end up permitting more than a sound one.
        const Outcome outcome = Create(mgr, tree_.Path("allowed"));
        EXPECT_TRUE(FAILED(outcome.hr));
        EXPECT_TRUE(outcome.roots.empty());
        EXPECT_FALSE(log.Entries().empty());
        EXPECT_TRUE(FAILED(mgr.CheckPathPolicy(tree_.Path("allowed"))));
    }
    // An entry whose matching gives up on a path refuses that path. The last letter is a set: a path
    // without a letter that every match holds is answered before the matcher runs. It is one that no
    // temporary folder's name holds, so that the tree's own path never completes a match.
    const ScopedHives hives(PolicyHive(std::nullopt, u"(a+)+[!]"));
    const LogCapture log;
    // Shows that the entry itself does no harm: a path on which the matcher comes to an answer is
    // let through.
    EXPECT_EQ(CreateResult(tree_.Path("allowed")), S_OK);
    // Thirty letters can be split between the two nested repeats in 2^29 ways, and none is
    // followed by the "!" the entry needs. The matcher gives up before it has tried them, and no
    // answer counts as a refusal.
    EXPECT_EQ(CreateResult(tree_.Path(std::string(30, 'a') + "c")), kPathRefusedByPolicy);
}

TEST_F(PolicyTest, TheCheckCanBeSwitchedOff)
{
    // With the check off the policy is not even loaded, so an entry that does not compile is no bar.
    const ScopedHives hives(PolicyHive(std::nullopt, u"(;" + Anchored(tree_, "secret")));
    CContainerPathMgr mgr;
    // Set before the first path, so that nothing has loaded the policy yet.
    mgr.EnablePolicyCheck(false);
    EXPECT_EQ(Create(mgr, tree_.Path("secret")).hr, S_OK);
    EXPECT_EQ(mgr.CheckPathPolicy(tree_.Path("secret")), S_OK);
    const LogCapture log;
    Engines disabled;
    // Asking for the lists loads them even with the check off, so the entry that does not compile
    // shows here.
    EXPECT_TRUE(FAILED(mgr.GetPolicyLists(nullptr, &disabled)));
}

TEST_F(PolicyTest, FoldersOfAWalkAreAnsweredWithoutLogging)
{
    const ScopedHives hives(PolicyHive(std::nullopt, Anchored(tree_, "secret")));
    CContainerPathMgr mgr;
    const LogCapture log;
    EXPECT_EQ(mgr.CheckPathPolicy(tree_.Path("allowed\\sub")), S_OK);
    // The entry names the parent folder and still covers what lies below it.
    EXPECT_EQ(mgr.CheckPathPolicy(tree_.Path("secret\\deeper")), kPathRefusedByPolicy);
    EXPECT_EQ(mgr.CheckPathPolicy(tree_.Path("other\\..\\secret")), kPathRefusedByPolicy);
    // A walk asks about folder after folder, so neither the permitted nor the refused answers
    // above may write to the log.
    EXPECT_TRUE(log.Entries().empty());
    // Switching the check off also works on a manager that has already loaded and used its policy.
    mgr.EnablePolicyCheck(false);
    EXPECT_EQ(mgr.CheckPathPolicy(tree_.Path("secret")), S_OK);
}

class ExpansionTest : public ::testing::Test {
protected:
    // There is no folder "two", although the path list below names it; that is the missing path
    // the tests rely on. The tree comes first because the variables after it are built from its
    // location.
    const CTree tree_{{"one", "three", "Documents/proj", "Documents/private", ".config"}};
    const ScopedEnv list_{"WM_PATHS_LIST", tree_.Scratch().Posix("one") + ":" + tree_.Scratch().Posix("two") + ":" +
                                               tree_.Scratch().Posix("three")};
    // HOME and the configuration folder point into the tree, so that $(MyDocuments) becomes the
    // tree's own Documents folder and not that of whoever runs the tests.
    const ScopedEnv home_{"HOME", tree_.Scratch().Posix()};
    const ScopedEnv config_{"XDG_CONFIG_HOME", tree_.Scratch().Posix(".config")};
};

TEST_F(ExpansionTest, EachExpandedPathBecomesASearchAndMissingOnesAreDropped)
{
    const ScopedHives hives;
    CContainerPathMgr mgr;
    const Outcome outcome = Create(mgr, u"%WM_PATHS_LIST%");
    EXPECT_EQ(outcome.hr, S_OK);
    // Three paths go in and two searches come out, in the order of the list. The missing "two" is
    // no error.
    EXPECT_EQ(outcome.roots, (Texts{tree_.LongPath("one"), tree_.LongPath("three")}));
    EXPECT_FALSE(outcome.hasLevels);

    // The backslash at the end survives the expansion and stays in the root.
    EXPECT_EQ(Create(mgr, u"$(MyDocuments)\\proj\\").roots, Texts{tree_.LongPath("Documents\\proj\\")});
    // A wildcard in place of a folder name, read as a Dos expression, is what makes the call
    // report levels.
    EXPECT_TRUE(Create(mgr, u"$(MyDocuments)\\*\\", PathExpressionType::Dos).hasLevels);
    const LogCapture log;
    // An unknown macro ends the call with an error of its own and is not taken for a folder of
    // that name.
    EXPECT_EQ(Create(mgr, u"$(NoSuchFolder)\\x").hr, INTERNAL_IFC::FOLDER_E_UNKNOWN_MACRO);
}

TEST_F(ExpansionTest, ARefusedPathEndsTheCallAndKeepsTheSearchesBeforeIt)
{
    const ScopedHives hives(PolicyHive(std::nullopt, Anchored(tree_, "three") + u";" + Anchored(tree_, "two")));
    CContainerPathMgr mgr;
    const LogCapture log;
    const Outcome outcome = Create(mgr, u"%WM_PATHS_LIST%");
    EXPECT_EQ(outcome.hr, kPathRefusedByPolicy);
    // "one" is first in the list and not disabled, so its search exists by the time the refusal
    // comes. The caller must be ready for searches together with a failing result.
    EXPECT_EQ(outcome.roots, Texts{tree_.LongPath("one")});
    // The policy sees the folder a macro stands for.
    const ScopedHives documents(PolicyHive(std::nullopt, Anchored(tree_, "Documents\\private")));
    // A new manager is needed, because the one above has already loaded the earlier policy.
    CContainerPathMgr fresh;
    EXPECT_EQ(Create(fresh, u"$(MyDocuments)\\proj\\").hr, S_OK);
    // The typed text does not contain the disabled folder; it appears once the macro has been
    // replaced, so the check has to come after the expansion.
    EXPECT_EQ(Create(fresh, u"$(MyDocuments)\\private").hr, kPathRefusedByPolicy);
}

TEST_F(ExpansionTest, ValidationCanDemandRootsThatExist)
{
    const ScopedHives hives;
    const CFakeDevices devices;
    // Offers one device, shown as "Phone", with a folder DCIM; "Tablet" below is not known to it.
    devices.Add("mtp:host=Phone", {"DCIM"});
    CContainerPathMgr mgr;
    const LogCapture log;
    EXPECT_EQ(mgr.ValidatePath(tree_.Path("one"), PathExpressionType::Plain, 0, nullptr, true), S_OK);
    // The last argument demands that the root exists. The same missing folder passes without that
    // demand and fails with it.
    EXPECT_EQ(mgr.ValidatePath(tree_.Path("two\\"), PathExpressionType::Plain, 0, nullptr, false), S_OK);
    EXPECT_EQ(mgr.ValidatePath(tree_.Path("two\\"), PathExpressionType::Plain, 0, nullptr, true), kPathNotUsable);
    EXPECT_EQ(mgr.ValidatePath(u"Phone\\DCIM\\", PathExpressionType::Plain, 0, nullptr, false), S_OK);
    // A path on a device is refused under the demand for an existing root, even though the device
    // does offer that folder.
    EXPECT_EQ(mgr.ValidatePath(u"Phone\\DCIM\\", PathExpressionType::Plain, 0, nullptr, true), kPathNotUsable);
    // An unknown device is an error even when the root need not exist, with a code that tells it
    // from a root that is not usable.
    EXPECT_EQ(mgr.ValidatePath(u"Tablet\\", PathExpressionType::Plain, 0, nullptr, false), kNoSuchDevice);
}

}  // namespace

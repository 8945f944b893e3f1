// The path exports as a host meets them: a typed search path compiled under a real policy hive and
// matched against real folders, through the shared libraries and the public headers alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Prefhold.h"
#include "host/HostTestSupport.h"
#include "platform/PlatformTestSupport.h"
#include "support/HostLog.h"
#include "wordmill/Wordmill.h"

namespace {

using Searches = std::vector<std::shared_ptr<INTERNAL_IFC::IContainerPathSearch>>;

// The two refusals are kept apart: the first means that policy forbids the path, the second that
// the path cannot be used as it stands.
constexpr HRESULT kRefusedByPolicy = MakeHResult(0x80040629);
constexpr HRESULT kNotUsable = MakeHResult(0x80040607);

// A disabled entry for the folder, as a hive line writes it: the path's backslashes escaped for the
// expression, and each of those doubled for the hive.
std::string DisabledEntry(const std::u16string& folder)
{
    // The caret ties the entry to the start of a path but nothing ties its end, so it covers
    // subfolders too. Each backslash becomes four: `C:\a` is written as `^C:\\\\a`.
    std::string entry = "^";
    for (const char16_t ch : folder)
        entry += ch == u'\\' ? std::string("\\\\\\\\") : std::string(1, static_cast<char>(ch));
    return entry;
}

TEST(PathExportsTest, NullOutsAreRefused)
{
    EXPECT_EQ(WORDMILL::CreateContainerPathMgr(nullptr), E_POINTER);
    EXPECT_EQ(WORDMILL::CreatePathSearch(nullptr), E_POINTER);
}

TEST(PathExportsTest, AHostCompilesTypedPathsUnderThePolicyAndWalksByThem)
{
    const hosttest::ScratchFolder scratch;
    std::filesystem::create_directories(scratch.Posix("data/2024/logs"));
    std::filesystem::create_directories(scratch.Posix("secret"));
    std::u16string root;
    ASSERT_EQ(PREFHOLD::GetRegistryPolicyRoot(&root), S_OK);
    // The key comes from the library itself, so the entry lands where the library looks for it. As
    // a named local, `hives` keeps the policy in force for the whole test.
    const platform_test::ScopedHives hives("[" + hosttest::Narrow(root) +
                                           "]\nDisabledSearchPaths=" + DisabledEntry(scratch.Windows("secret")) + "\n");

    std::shared_ptr<INTERNAL_IFC::IContainerPathMgr> mgr;
    ASSERT_EQ(WORDMILL::CreateContainerPathMgr(&mgr), S_OK);
    Searches searches;
    bool hasLevels = false;
    // The fixed part before the wildcard becomes the root, and the rest becomes levels counted
    // from 0: `*` is level 0 and `logs` is level 1.
    ASSERT_EQ(mgr->CreatePathSearches(scratch.Windows("data") + u"\\*\\logs\\", PathExpressionType::Dos, 0, nullptr,
                                      &searches, &hasLevels),
              S_OK);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_TRUE(hasLevels);
    const auto& search = searches[0];
    const std::u16string data = u"\\\\?\\" + scratch.Windows("data");
    EXPECT_EQ(search->GetRoot(), data + u"\\");
    EXPECT_EQ(search->GetLevelText(1), u"logs");
    EXPECT_EQ(search->MatchPath(data + u"\\2024\\logs\\", false, true), INTERNAL_IFC::SEARCH_S_MATCH);
    // `S_OK` here means no match. `2024` fits the wildcard but `other` is not `logs`, so a caller
    // has to compare with `SEARCH_S_MATCH`.
    EXPECT_EQ(search->MatchPath(data + u"\\2024\\other\\", false, true), S_OK);

    const auto log = test_support::EmptiedHostLog();
    // `data\..\secret` resolves to the disabled folder, which shows that policy is applied to the
    // resolved path and not to the typed one.
    EXPECT_EQ(mgr->CreatePathSearches(scratch.Windows("data") + u"\\..\\secret", PathExpressionType::Plain, 0, nullptr,
                                      &searches, &hasLevels),
              kRefusedByPolicy);
    // The refused call leaves the caller's list as it was, still holding the search from the first
    // call.
    EXPECT_EQ(searches.size(), 1u);
    ASSERT_TRUE(log);
    // One entry naming the check is enough; the number and order of entries are left open.
    bool named = false;
    for (const auto& entry : log->GetEntries())
        named = named || entry.text.find(u"Checking disabled search paths") != std::u16string::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(mgr->CheckPathPolicy(scratch.Windows("secret") + u"\\inner"), kRefusedByPolicy);
    EXPECT_EQ(mgr->ValidatePath(scratch.Windows("missing\\"), PathExpressionType::Plain, 0, nullptr, true), kNotUsable);
}

TEST(PathExportsTest, APathSearchStandsAlone)
{
    const hosttest::ScratchFolder scratch;
    std::shared_ptr<INTERNAL_IFC::IContainerPathSearch> search;
    ASSERT_EQ(WORDMILL::CreatePathSearch(&search), S_OK);
    EXPECT_EQ(search->GetPathKind(), PathKind::Unset);
    // A new search has no levels, so even level 0 lies past the last one.
    EXPECT_TRUE(search->IsBeyondLastLevel(0));
    // Nothing here creates `x`, yet `x\..\.` resolves to the scratch folder, so the dots are
    // folded in the text without looking at the disk.
    ASSERT_EQ(search->SetPath(scratch.Windows("x") + u"\\..\\.", PathExpressionType::Regex, 0, nullptr), S_OK);
    EXPECT_EQ(search->GetRoot(), u"\\\\?\\" + PosixPathToWindows(scratch.Posix()));
    EXPECT_EQ(search->GetPathKind(), PathKind::FileSystem);
}

}  // namespace

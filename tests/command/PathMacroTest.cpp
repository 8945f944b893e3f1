// PATH arguments the library expands: a folder macro or an environment variable stands for folders of
// the user's, which are walked under their expanded names, and the search-path policy sees them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommandRunner.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kMatched = 0;
constexpr int kError = 2;
constexpr char kErrorPrefix[] = "wordmill: ";
constexpr char kPolicy[] = "[Software\\Policies\\Quarrow\\Delvewright]\nDisabledSearchPaths=secret\n";

// A home of the test's own, its documents folder with notes and a secret, and a folder beside them.
class PathMacro : public ::testing::Test {
protected:
    PathMacro()
    {
        tree_.Write("Documents/notes/a.txt", "the cat sat\nno match\n");
        tree_.Write("Documents/notes/deep/b.txt", "cat again\n");
        tree_.Write("Documents/secret/c.txt", "hidden cat\n");
        tree_.Write("open/d.txt", "open cat\n");
    }
    std::vector<std::string> Home() const
    {
        return {"HOME=" + tree_.Root(), "XDG_CONFIG_HOME=" + tree_.Root() + "/xdg"};
    }
    std::string Documents() const { return tree_.Root() + "/Documents"; }

    CTree tree_;
};

TEST_F(PathMacro, AMacroPathIsSearchedUnderItsExpandedName)
{
    const Lines found{Documents() + "/notes/a.txt:1:the cat sat", Documents() + "/notes/deep/b.txt:1:cat again"};
    for (const std::string typed : {"$(MyDocuments)/notes", "$(MyDocuments)\\notes\\", "%HOME%/Documents/notes"}) {
        const CommandResult result = RunCommand({"cat", typed}, tree_.Root(), Home());
        EXPECT_EQ(result.exitCode, kMatched) << typed << ": " << result.err;
        EXPECT_EQ(result.SortedOutLines(), found) << typed;
        EXPECT_EQ(result.err, "") << typed;
    }
}

TEST_F(PathMacro, AnUnusablePathIsOneErrorAndTheOthersAreStillSearched)
{
    tree_.Write("xdg/wordmill/registry.ini", kPolicy);
    struct Case {
        std::string typed;
        std::string reason;  // empty: any reason the library gives
    };
    const Case cases[] = {
        {"$(MyDocuments)/secret", ""},
        {"Documents/secret", "refused by the search-path policy"},
        {"$(MyDocuments)/nosuch", "No such file or directory"},
        {"$(MyDocuments)/notes/a.txt/x", "Not a directory"},
        {"$(NoSuchFolder)/notes", ""},
    };
    for (const Case& c : cases) {
        const CommandResult result = RunCommand({"cat", c.typed, "open"}, tree_.Root(), Home());
        EXPECT_EQ(result.exitCode, kError) << c.typed;
        EXPECT_EQ(result.OutLines(), Lines{"open/d.txt:1:open cat"}) << c.typed;
        const std::string shown = kErrorPrefix + c.typed + ": ";
        EXPECT_EQ(result.err.rfind(shown, 0), 0u) << c.typed << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.typed << ": " << result.err;
        if (!c.reason.empty()) {
            EXPECT_EQ(result.err, shown + c.reason + "\n");
        }
    }
}

}  // namespace

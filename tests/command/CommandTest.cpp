// The wordmill command as a user meets it: every kind and option over a small tree, the errors it
// reports, and the files it must not hang or stumble on.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "CommandRunner.h"

namespace {

using Lines = std::vector<std::string>;

// These are the exit codes that grep uses as well. An error outranks a match: a search that finds
// lines but meets a bad path still ends with 2.
constexpr int kMatched = 0;
constexpr int kNoMatch = 1;
constexpr int kError = 2;
constexpr char kErrorPrefix[] = "wordmill: ";

// The colon is the hard part, as it also separates path, number and text in the output.
const std::string kOddName = "we:ird\\na*me.txt";  // a backslash, a colon and a star
// As bytes 0xff sorts after every ASCII letter, so this file's lines come last in the sorted
// lists.
const std::string kLatinName = "\xff\xfe.txt";     // not UTF-8

// The tree every test searches, below the folder the command runs in: "tree" with its files, and
// beside it a list file and a settings file.
class Command : public ::testing::Test {
protected:
    // The tree is made once and shared by the tests of the suite, whose expected lines count on
    // these very texts and line numbers. A test that needs other files or permissions makes its
    // own CTree instead of changing this one.
    static void SetUpTestSuite()
    {
        tree_ = new CTree();
        const CTree& t = *tree_;
        t.Write("tree/a.txt", "alpha beta\nGamma delta\n\nthe cat sat\ncatalog entry\nhello world\n");
        t.Write("tree/sub/b.md", "Beta blocker\ncat and dog\ndog alone\nreadme.md\n");
        t.Write("tree/sub/deep/c.txt", "nothing here\n");
        t.Write("tree/empty.txt", "");
        // The zero bytes make the file binary, so its "cat" must be missing from ordinary results
        // and turn up with -a. They are built by count because a literal would end at the first
        // one.
        t.Write("tree/bin.dat", "cat in binary\n" + std::string(40, '\0') + std::string(40, '\x01') + "\n");
        t.Write("tree/" + kOddName, "odd cat\n");
        t.Write("tree/" + kLatinName, "latin cat\n");
        t.Write("lists/animals.txt", "dog\nsat\n");
        t.Write("settings.ini", "[Options]\nMaxNearDistance=3\n");
        const std::string root = t.Root();
        // Opening a pipe that has no writer blocks, so a walk that tried to read it would hang
        // until the runner's time limit. A walk must pass it in silence, while the same pipe given
        // as a path is an error.
        mkfifo((root + "/tree/sub/pipe").c_str(), 0600);
        // The first link leads nowhere. The second leads to a.txt, so a walk that followed links
        // would report the lines of a.txt twice.
        symlink((root + "/nowhere").c_str(), (root + "/tree/dangling").c_str());
        symlink((root + "/tree/a.txt").c_str(), (root + "/tree/alink.txt").c_str());
    }
    static void TearDownTestSuite()
    {
        delete tree_;
        tree_ = nullptr;
    }

    // The command runs in the tree's root, so paths can be given as "tree" and the output shows
    // "tree/a.txt" without the temporary folder's name, which differs on each run.
    static CommandResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
    {
        return RunCommand(args, tree_->Root(), env);
    }
    // The list file as the library names it: a drive path.
    static std::string ListReference()
    {
        // A root of /tmp/x gives C:\tmp\x\lists\animals.txt.
        std::string path = "C:" + tree_->Root() + "/lists/animals.txt";
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    static inline CTree* tree_ = nullptr;
};

// The expected lines must stand in byte order, because they are compared with SortedOutLines
// without being sorted here.
struct KindCase {
    const char* name;
    std::vector<std::string> args;
    Lines lines;  // sorted
};

std::vector<KindCase> KindCases()
{
    return {
        {"boolean ignores case",
         {"CAT"},
         {"tree/a.txt:4:the cat sat", "tree/a.txt:5:catalog entry", "tree/sub/b.md:2:cat and dog",
          "tree/" + kOddName + ":1:odd cat", "tree/" + kLatinName + ":1:latin cat"}},
        {"word",
         {"-k", "word", "cat"},
         {"tree/a.txt:4:the cat sat", "tree/sub/b.md:2:cat and dog", "tree/" + kOddName + ":1:odd cat",
          "tree/" + kLatinName + ":1:latin cat"}},
        {"wildcard", {"-k", "wildcard", "s?t"}, {"tree/a.txt:4:the cat sat"}},
        {"like", {"-k", "like", "helo"}, {"tree/a.txt:6:hello world"}},
        {"boolean-regex", {"-k", "boolean-regex", "ca[tr] dog"}, {"tree/sub/b.md:2:cat and dog"}},
        {"index", {"-k", "index", "cat dog"}, {"tree/sub/b.md:2:cat and dog", "tree/sub/b.md:3:dog alone"}},
        {"plain", {"-k", "plain", "cat and"}, {"tree/sub/b.md:2:cat and dog"}},
        {"regex", {"-k", "regex", "^cat"}, {"tree/a.txt:5:catalog entry", "tree/sub/b.md:2:cat and dog"}},
        {"multiline",
         {"-k", "multiline", "and dog\\s+dog"},
         {"tree/sub/b.md:2:cat and dog", "tree/sub/b.md:3:dog alone"}},
        {"dos", {"-k", "dos", "*.md"}, {"tree/sub/b.md:4:readme.md"}},
        {"file list",
         {"FILELIST " + std::string("@LIST@")},
         {"tree/a.txt:4:the cat sat", "tree/sub/b.md:2:cat and dog", "tree/sub/b.md:3:dog alone"}},
        {"whole file", {"--whole-file", "alpha hello"}, {"tree/a.txt:1:alpha beta", "tree/a.txt:6:hello world"}},
        {"line by line", {"alpha hello"}, {}},
    };
}

std::vector<std::string> WithList(std::vector<std::string> args, const std::string& list)
{
    // 6 is the length of "@LIST@". The arguments are taken by value, so the caller's case stays as
    // it was, and only the first mark in an argument is replaced.
    for (std::string& arg : args)
        if (const size_t at = arg.find("@LIST@"); at != std::string::npos)
            arg.replace(at, 6, list);
    return args;
}

std::set<std::string> PathsBeforeNumbers(const Lines& lines, const std::string& tree)
{
    // Every found line starts with a path below "tree/" that ends in a known file name.
    static const std::vector<std::string> names = {"a.txt",   "b.md",   "c.txt",   "empty.txt",
                                                   "bin.dat", kOddName, kLatinName};
    // Cutting at the first colon would turn "tree/we:ird\na*me.txt:1:odd cat" into "tree/we".
    // Looking for a known name with a colon after it gives the full path, and the set keeps one
    // entry for a file with several lines.
    std::set<std::string> paths;
    for (const std::string& line : lines)
        for (const std::string& name : names)
            if (line.rfind(tree, 0) == 0 && line.find(name + ":") != std::string::npos)
                paths.insert(line.substr(0, line.find(name + ":") + name.size()));
    return paths;
}

TEST_F(Command, EveryKindFindsItsLinesAndNamesTheSameFilesWithFilesWithMatches)
{
    for (const KindCase& c : KindCases()) {
        // The same arguments serve both runs: first for the lines, then with -l put in front for
        // the names alone.
        auto args = WithList(c.args, ListReference());
        args.push_back("tree");
        const CommandResult full = Run(args);
        EXPECT_EQ(full.SortedOutLines(), c.lines) << c.name << "\n" << full.err;
        EXPECT_EQ(full.exitCode, c.lines.empty() ? kNoMatch : kMatched) << c.name;
        EXPECT_EQ(full.err, "") << c.name;

        args.insert(args.begin(), "-l");
        const CommandResult names = Run(args);
        const Lines listed = names.SortedOutLines();
        // The two are compared as sets, so the order of the files does not matter. For the case
        // that finds nothing both must be empty.
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), PathsBeforeNumbers(full.OutLines(), "tree/"))
            << c.name;
    }
}

TEST_F(Command, OneThreadAndEightFindTheSameLines)
{
    const auto one = Run({"-j1", "-k", "word", "cat OR dog OR alpha", "tree"});
    const auto eight = Run({"-j8", "-k", "word", "cat OR dog OR alpha", "tree"});
    // With several threads the order of the files can differ between runs, so only the sorted
    // lines are compared.
    EXPECT_EQ(one.SortedOutLines(), eight.SortedOutLines());
    // "cat" as a word is in four lines: one each in a.txt, b.md and the two oddly named files.
    // "dog alone" and "alpha beta" make six; "cat and dog" holds two of the words but counts once.
    // The number also keeps two empty results from passing as equal.
    EXPECT_EQ(one.OutLines().size(), 6u);
}

TEST_F(Command, OptionsAreSettingsOfTheSearch)
{
    // ordered is set where the order is itself under test: lines around a match, groups, and
    // sorted files. Elsewhere the lines are sorted before the comparison, since threads may finish
    // files in any order.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Lines lines;  // sorted unless ordered
        int exitCode;
        bool ordered;
    };
    const Case cases[] = {
        {"case-sensitive", {"-s", "Beta", "tree"}, {"tree/sub/b.md:1:Beta blocker"}, kMatched, false},
        {"ignoring case",
         {"Beta", "tree"},
         {"tree/a.txt:1:alpha beta", "tree/sub/b.md:1:Beta blocker"},
         kMatched,
         false},
        {"binary files searched", {"-a", "binary", "tree"}, {"tree/bin.dat:1:cat in binary"}, kMatched, false},
        {"binary files skipped", {"binary", "tree"}, {}, kNoMatch, false},
        {"name", {"--name", "*.md", "cat", "tree"}, {"tree/sub/b.md:2:cat and dog"}, kMatched, false},
        {"name from its start",
         {"--name", "a*", "cat", "tree"},
         {"tree/a.txt:4:the cat sat", "tree/a.txt:5:catalog entry"},
         kMatched,
         false},
        {"near by default", {"cat NEAR dog", "tree"}, {"tree/sub/b.md:2:cat and dog"}, kMatched, false},
        {"near set closer", {"--set", "Options/MaxNearDistance=3", "cat NEAR dog", "tree"}, {}, kNoMatch, false},
        {"near from settings", {"--config", "settings.ini", "cat NEAR dog", "tree"}, {}, kNoMatch, false},
        {"lines after",
         {"-A1", "-k", "plain", "cat sat", "tree"},
         {"tree/a.txt:4:the cat sat", "tree/a.txt-5-catalog entry"},
         kMatched,
         true},
        // The empty line 3 is not a line of text.
        {"lines before",
         {"-B", "2", "catalog", "tree"},
         {"tree/a.txt-2-Gamma delta", "tree/a.txt-4-the cat sat", "tree/a.txt:5:catalog entry"},
         kMatched,
         true},
        {"groups apart",
         {"-j1", "-C1", "-k", "word", "alpha OR hello", "tree/a.txt"},
         {"tree/a.txt:1:alpha beta", "tree/a.txt-2-Gamma delta", "--", "tree/a.txt-5-catalog entry",
          "tree/a.txt:6:hello world"},
         kMatched,
         true},
        {"groups that touch",
         {"-j1", "-C2", "-k", "word", "alpha OR hello", "tree/a.txt"},
         {"tree/a.txt:1:alpha beta", "tree/a.txt-2-Gamma delta", "tree/a.txt-4-the cat sat",
          "tree/a.txt-5-catalog entry", "tree/a.txt:6:hello world"},
         kMatched,
         true},
        {"sort by name",
         {"-j4", "-l", "--sort", "name", "alpha OR dog OR nothing", "tree"},
         {"tree/a.txt", "tree/sub/b.md", "tree/sub/deep/c.txt"},
         kMatched,
         true},
        {"sort by name reversed",
         {"-j4", "-l", "--sort", "name:desc", "alpha OR dog OR nothing", "tree"},
         {"tree/sub/deep/c.txt", "tree/sub/b.md", "tree/a.txt"},
         kMatched,
         true},
        {"sort by size",
         {"-j4", "-l", "--sort", "size", "alpha OR dog OR nothing", "tree"},
         {"tree/sub/deep/c.txt", "tree/sub/b.md", "tree/a.txt"},
         kMatched,
         true},
        {"sort by depth reversed",
         {"-j4", "-l", "--sort", "depth:desc", "alpha OR dog OR nothing", "tree"},
         {"tree/sub/deep/c.txt", "tree/sub/b.md", "tree/a.txt"},
         kMatched,
         true},
        {"sort by hits",
         {"-j4", "--sort", "hits:desc", "cat OR dog", "tree/sub/b.md", "tree/a.txt"},
         {"tree/sub/b.md:2:cat and dog", "tree/sub/b.md:3:dog alone", "tree/a.txt:4:the cat sat",
          "tree/a.txt:5:catalog entry"},
         kMatched,
         true},
        {"links not followed in a walk", {"-l", "hello", "tree"}, {"tree/a.txt"}, kMatched, false},
        {"a link given is followed", {"-l", "hello", "tree/alink.txt"}, {"tree/alink.txt"}, kMatched, false},
        {"an empty file", {"-l", "NOT cat", "tree/empty.txt"}, {"tree/empty.txt"}, kMatched, false},
    };
    for (const Case& c : cases) {
        const CommandResult result = Run(c.args);
        // The error text is added to the message because a rejected option shows up here first, as
        // missing lines.
        EXPECT_EQ(c.ordered ? result.OutLines() : result.SortedOutLines(), c.lines) << c.name << "\n" << result.err;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(result.err, "") << c.name;
    }
}

TEST_F(Command, HashLinesAreSearchedAndListed)
{
    // The system's own tools give the expected digests, so the command is checked against an
    // independent result.
    const CommandResult sum = RunProgram("/usr/bin/md5sum", {"tree/a.txt"}, tree_->Root());
    ASSERT_EQ(sum.exitCode, 0);
    // md5sum prints the digest, then spaces and the file name, so the digest ends at the first
    // space.
    const std::string md5 = sum.out.substr(0, sum.out.find(' '));
    EXPECT_EQ(Run({"--hash", "md5", md5, "tree"}).OutLines(), Lines{"tree/a.txt:1:MD5:" + md5});

    const CommandResult listed = Run({"--hash", "sha1,md5", "", "tree/a.txt", "tree/empty.txt"});
    const Lines lines = listed.SortedOutLines();
    // This must stop the test when it fails, as the checks below index into the lines.
    ASSERT_EQ(lines.size(), 4u) << listed.err;
    // A SHA-1 digest is 160 bits, written as 40 hexadecimal digits.
    EXPECT_EQ(lines[0],
              "tree/a.txt:1:SHA-1:" + RunProgram("/usr/bin/sha1sum", {"tree/a.txt"}, tree_->Root()).out.substr(0, 40));
    EXPECT_EQ(lines[1], "tree/a.txt:2:MD5:" + md5);
    // The file is empty, so this is the well-known MD5 digest of no bytes at all.
    EXPECT_EQ(lines[3], "tree/empty.txt:2:MD5:d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(Command, ColourMarksEachTermAndFollowsTheUsersWish)
{
    // An explicit "always" has to win over NO_COLOR and over the output being a pipe.
    const CommandResult always =
        Run({"--color", "always", "-k", "word", "cat OR dog", "tree/sub/b.md"}, {"NO_COLOR=1"});
    // Each term has a colour of its own: 31 is red for the first and 33 is yellow for the second,
    // both bold, and 0 sets the text back to normal after the term.
    EXPECT_NE(always.out.find("\x1b[1;31mcat\x1b[0m"), std::string::npos) << always.out;
    EXPECT_NE(always.out.find("\x1b[1;33mdog\x1b[0m"), std::string::npos) << always.out;
    // The runner reads through a pipe, not a terminal, so "auto" must leave the escape codes out.
    EXPECT_EQ(Run({"--color", "auto", "cat", "tree"}).out.find('\x1b'), std::string::npos);
    EXPECT_EQ(Run({"--color", "never", "cat", "tree"}).out.find('\x1b'), std::string::npos);
}

// Bad input: one plain line on standard error, exit 2, and nothing searched.
TEST_F(Command, ABadCommandLineIsOneErrorLineBeforeAnyFileIsRead)
{
    // Most cases name "tree", which has lines with "cat", so an empty output shows that the search
    // did not go ahead. The pipe given as a settings file must be refused without waiting for a
    // writer, or the runner would kill the command and report -1 instead of 2. The last case has
    // no arguments at all.
    const std::vector<std::vector<std::string>> cases = {
        {"(a", "tree"},
        {"NEAR b", "tree"},
        {"-k", "regex", "a(", "tree"},
        {"FILELIST C:\\no\\such\\list.txt", "tree"},
        {"--frob", "cat", "tree"},
        {"-A", "many", "cat", "tree"},
        {"-k", "nope", "cat", "tree"},
        {"--hash", "sha3", "cat", "tree"},
        {"--whole-file", "-k", "regex", "cat", "tree"},
        {"--config", "missing.ini", "cat", "tree"},
        {"--config", "tree/sub/pipe", "cat", "tree"},
        {"--sort", "colour", "cat", "tree"},
        {},
    };
    for (const auto& args : cases) {
        const CommandResult result = Run(args);
        const std::string shown = args.empty() ? "(none)" : args.front();
        EXPECT_EQ(result.exitCode, kError) << shown;
        EXPECT_EQ(result.out, "") << shown;
        // rfind with position 0 can only match at the very start, so this asks whether the text
        // begins with the prefix.
        EXPECT_EQ(result.err.rfind(kErrorPrefix, 0), 0u) << shown << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown << ": " << result.err;
    }
}

TEST_F(Command, ABadPathIsReportedAndTheOthersAreStillSearched)
{
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {"nosuch", "nosuch: No such file or directory"},
        {"tree/dangling", "tree/dangling: No such file or directory"},
        {"tree/sub/pipe", "tree/sub/pipe: not a regular file or folder"},
    };
    // The bad path stands before the good one, so the line from a.txt shows that the search went
    // on after the error.
    for (const Case& c : cases) {
        const CommandResult result = Run({"hello", c.path, "tree/a.txt"});
        EXPECT_EQ(result.exitCode, kError) << c.path;
        EXPECT_EQ(result.err, kErrorPrefix + c.reason + "\n");
        EXPECT_EQ(result.OutLines(), Lines{"tree/a.txt:6:hello world"}) << c.path;
    }
}

TEST_F(Command, UnreadableFilesAndFoldersAreReported)
{
    // The superuser may read files whatever their mode, so nothing would be refused.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    // This tree is the test's own because its permissions change; its destructor gives them back
    // before it removes the files.
    CTree tree;
    tree.Write("t/open.txt", "cat\n");
    tree.Write("t/closed.txt", "cat\n");
    tree.Write("t/shut/inside.txt", "cat\n");
    chmod((tree.Root() + "/t/closed.txt").c_str(), 0);
    chmod((tree.Root() + "/t/shut").c_str(), 0);
    const CommandResult result = RunCommand({"cat", "t"}, tree.Root());
    EXPECT_EQ(result.exitCode, kError);
    EXPECT_EQ(result.OutLines(), Lines{"t/open.txt:1:cat"});
    // The two messages are looked for one by one, as their order is not part of what is tested.
    // The shut folder is named itself, since the file inside it cannot be seen.
    EXPECT_NE(result.err.find("wordmill: t/closed.txt: Permission denied\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("wordmill: t/shut: Permission denied\n"), std::string::npos) << result.err;
}

TEST_F(Command, TheSearchPathPolicyRefusesPathsAndTheFoldersBelowThem)
{
    CTree tree;
    tree.Write("xdg/wordmill/registry.ini", "[Software\\Policies\\Quarrow\\Delvewright]\nDisabledSearchPaths=secret\n");
    tree.Write("t/open/b.txt", "cat\n");
    tree.Write("t/secret/a.txt", "cat\n");
    // XDG_CONFIG_HOME points the command at the settings in this tree, so the policy holds only
    // for the runs that are given this entry.
    const std::vector<std::string> policy{"XDG_CONFIG_HOME=" + tree.Root() + "/xdg"};
    const CommandResult walked = RunCommand({"cat", "t"}, tree.Root(), policy);
    EXPECT_EQ(walked.exitCode, kError);
    EXPECT_EQ(walked.OutLines(), Lines{"t/open/b.txt:1:cat"});
    // The walk stops at the refused folder and names it once, without a message for the file in
    // it.
    EXPECT_EQ(walked.err, std::string(kErrorPrefix) + "t/secret: refused by the search-path policy\n");
    // Naming the file directly must not get round the rule for its folder.
    const CommandResult given = RunCommand({"cat", "t/secret/a.txt"}, tree.Root(), policy);
    EXPECT_EQ(given.exitCode, kError);
    EXPECT_EQ(given.out, "");
    // The same search without the entry finds both files, which shows that the policy alone held
    // one back.
    EXPECT_EQ(RunCommand({"cat", "t"}, tree.Root()).OutLines().size(), 2u);
}

TEST_F(Command, ARegexTheMatcherGivesUpOnIsAnError)
{
    CTree tree;
    // Each run of letters can be split into "a" and "aa" in many ways: four letters already in
    // five. Three such groups over 4000 letters, with no "c" to end on, leave far more ways to try
    // than a backtracking matcher can get through, so it has to give up.
    tree.Write("t/long.txt", "start\n" + std::string(4000, 'a') + "\n");
    // The last letter is a set: a line without a letter that every match holds is answered before the
    // matcher runs.
    const CommandResult result = RunCommand({"-k", "regex", "(a|aa)*(a|aa)*(a|aa)*[c]", "t"}, tree.Root());
    EXPECT_EQ(result.exitCode, kError);
    // The message must name the file and stay on one line, as for any other path that cannot be
    // searched.
    EXPECT_EQ(result.err.rfind("wordmill: t/long.txt: ", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

TEST_F(Command, AReaderThatGoesAwayEndsTheSearchQuietly)
{
    CTree tree;
    // Each line is 15 bytes, so 200 files of 2000 lines give at least 6,000,000 bytes of output.
    // That is far more than a pipe and the runner's first read can hold, so the command is still
    // writing when its reader goes.
    const std::string lines = [] {
        std::string text;
        for (int i = 0; i < 2000; ++i)
            text += "a line to find\n";
        return text;
    }();
    for (int i = 0; i < 200; ++i)
        tree.Write("t/file" + std::to_string(i) + ".txt", lines);
    const CommandResult result = RunCommand({"find", "t"}, tree.Root(), {}, true);
    // A command killed by the broken pipe's signal would give -1 here, so it has to notice the
    // closed output and end by itself.
    EXPECT_EQ(result.exitCode, kMatched);
    EXPECT_EQ(result.err, "");
}

// The command finds what grep finds, over the tree's text files.
TEST_F(Command, FindsTheSameLinesAsGrep)
{
    // The defaults are opposite: the command ignores case unless given -s, and grep heeds it
    // unless given -i. Each pair of argument lists makes up for that.
    struct Case {
        std::vector<std::string> ours;
        std::vector<std::string> grep;
    };
    const Case cases[] = {
        {{"-s", "-k", "plain", "cat"}, {"-F", "cat"}},
        {{"-k", "plain", "BETA"}, {"-i", "-F", "BETA"}},
        {{"-s", "-k", "word", "cat"}, {"-w", "cat"}},
        {{"-k", "word", "DOG"}, {"-i", "-w", "DOG"}},
        {{"-s", "-k", "regex", "ca[tr].*o"}, {"-E", "ca[tr].*o"}},
        {{"-k", "regex", "^B.*r$"}, {"-i", "-E", "^B.*r$"}},
    };
    for (const Case& c : cases) {
        auto ours = c.ours;
        ours.push_back("tree");
        // -I skips binary files and "-D skip" passes over the named pipe, so that grep reads the
        // same files as the command. With -r it does not follow the links it meets either, and -n
        // gives the same path:number:text form.
        std::vector<std::string> grep{"-rn", "-I", "-D", "skip"};
        grep.insert(grep.end(), c.grep.begin(), c.grep.end());
        grep.push_back("tree");
        // The C locale makes grep work on plain bytes, whatever the language settings of the
        // machine.
        const CommandResult expected = RunProgram("/usr/bin/grep", grep, tree_->Root(), {"LC_ALL=C"});
        const CommandResult found = Run(ours);
        // Without this a pattern that finds nothing on both sides would pass and prove nothing.
        EXPECT_FALSE(expected.out.empty()) << c.grep.back();
        EXPECT_EQ(found.SortedOutLines(), expected.SortedOutLines()) << c.grep.back();
    }
}

// The lines that the matcher rules out are left out only where nothing is kept around a found line:
// the found lines of a large file are the same as those of the search that keeps a line after each.
TEST_F(Command, LeavingOutLinesChangesNoFoundLine)
{
    // More lines than two reads hold, made by a small congruential generator: the same on every run.
    constexpr int kLines = 40000;
    constexpr int kWordsPerLine = 5;
    constexpr unsigned kMultiplier = 1103515245;
    constexpr unsigned kIncrement = 12345;
    constexpr unsigned kRareOneIn = 64;
    constexpr int kCrLfEvery = 5;
    constexpr int kEmptyLineEvery = 11;
    const char* const common[] = {"hay", "stack"};
    const char* const rare[] = {"needle", "Needle", "pin", "\t", "\x01", "x\x01y"};
    std::string content;
    // The state is unsigned so that the product may overflow: it wraps around by definition, which
    // signed arithmetic does not promise.
    unsigned state = 1;
    for (int line = 0; line < kLines; ++line) {
        for (int w = 0; w < kWordsPerLine; ++w) {
            state = state * kMultiplier + kIncrement;
            // The upper half is used because the low bits of such a generator repeat after a short
            // while. The first state is 1103527590, which gives 16838; 16838 % 64 is 6, so the
            // word is a common one, and 16838 % 2 is 0, so it is "hay". A pick of 128 would be
            // rare: 128 / 64 % 6 is 2, "pin".
            const unsigned pick = state >> 16;
            content +=
                pick % kRareOneIn == 0 ? rare[pick / kRareOneIn % std::size(rare)] : common[pick % std::size(common)];
            content += ' ';
        }
        content += line % kCrLfEvery == 0 ? "\r\n" : line % kEmptyLineEvery == 0 ? "\n\n" : "\n";
    }
    const CTree own;
    own.Write("large/lines.txt", content);
    const std::vector<std::vector<std::string>> searches = {
        {"needle"}, {"-s", "needle"}, {"needle OR pin"}, {"needle AND NOT pin"}, {"NOT hay"}};
    for (const auto& search : searches) {
        auto plain = search;
        plain.push_back("large");
        auto around = search;
        // Asking for a line after each match turns the leaving out off, which makes this run the
        // one to measure against.
        around.insert(around.begin(), {"-A", "1"});
        around.push_back("large");
        Lines expected;
        // Kept lines start with "large/lines.txt-" and groups are parted by "--", so the colon
        // after the name picks out the found lines alone.
        for (const auto& line : RunCommand(around, own.Root()).OutLines())
            if (line.rfind("large/lines.txt:", 0) == 0)
                expected.push_back(line);
        EXPECT_FALSE(expected.empty()) << search.back();
        // There is only one file, so the order is fixed and the lines are compared unsorted,
        // numbers included.
        EXPECT_EQ(RunCommand(plain, own.Root()).OutLines(), expected) << search.back();
    }
}

TEST_F(Command, HelpAndVersionAnswerAtOnce)
{
    const CommandResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, kMatched);
    // Only the start is checked, so the rest of the help and the version number can change without
    // breaking the test.
    EXPECT_EQ(help.out.rfind("usage: wordmill", 0), 0u);
    const CommandResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, kMatched);
    EXPECT_EQ(version.out.rfind("wordmill ", 0), 0u);
}

}  // namespace

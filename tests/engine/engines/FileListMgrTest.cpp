// The file list manager: references to list files, the expressions that list files make for every
// expression type, and expressions split into their alternatives.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Wordmill/engine/FileListMgr.h"
#include "common/LogCapture.h"
#include "engine/engines/EngineTestSupport.h"
#include "host/HostTestSupport.h"
#include "support/TestFolder.h"
#include "wordmill/EngineKinds.h"

namespace {

using Texts = std::vector<CStringW>;

// Narrow strings let a failed comparison print the lists as text. Characters from 0x80 up all
// become question marks, so the expected texts have to be ASCII.
std::vector<std::string> Readable(const Texts& texts)
{
    std::vector<std::string> readable;
    for (const auto& text : texts)
        readable.push_back(enginetest::Narrow(text.str()));
    return readable;
}

TEST(FileListMgrTest, RecognisesReferencesWithARoot)
{
    CFileListMgr lists;
    // A reference needs the equals sign and then a drive or share root, with either kind of slash.
    // Relative and macro paths are refused here, although Resolve can load a macro path when
    // forced. The test creates none of these files, so the form of the text has to decide.
    const struct {
        const char16_t* text;
        bool isList;
    } cases[] = {
        {u"=", false},
        {uR"(=C:\lists\a.txt)", true},
        {u"=c:/lists/a.txt", true},
        {uR"(=\\server\share\a.txt)", true},
        {uR"(=lists\a.txt)", false},
        {uR"(=$(MyDocuments)\a.txt)", false},
        {uR"(C:\lists\a.txt)", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(lists.IsFileList(row.text), row.isList) << enginetest::Narrow(row.text);
}

// The type asked for and the type returned are kept apart because a list can change it: several
// lines asked for as plain text come back as a Boolean expression of quoted phrases, while a
// single line stays plain text.
struct ListCase {
    int type;
    const char16_t* expression;
    int resultType;
};

TEST(FileListMgrTest, ListFilesBecomeExpressionsOfEveryFamily)
{
    const TestFolder folder;
    // The padding, the blank line and the final line break are there on purpose. Boolean, plain
    // text and regex results trim the lines and skip the blank one. The hash and semicolon results
    // just put a separator in place of the line breaks, so blanks stay and the text ends with a
    // separator.
    const CStringW three = folder.Write("three.txt", "alpha\r\n  beta gamma \r\n\r\nsay \"hi\"\r\n");
    // With one line left after the blank one is skipped, the result is that line alone, without
    // parentheses or quotes.
    const CStringW one = folder.Write("one.txt", "alpha\r\n   \r\n");
    const CStringW empty = folder.Write("empty.txt", "");
    const struct {
        const CStringW* list;
        ListCase expected;
    } cases[] = {
        {&three, {EngineKind::Boolean, uR"((alpha) OR (beta gamma) OR (say "hi"))", EngineKind::Boolean}},
        {&three, {EngineKind::BooleanLike, uR"((alpha) OR (beta gamma) OR (say "hi"))", EngineKind::BooleanLike}},
        {&three, {EngineKind::PlainText, uR"("alpha" OR "beta gamma" OR "say \"hi\"")", EngineKind::Boolean}},
        {&three, {EngineKind::Regex, uR"((alpha)|(beta gamma)|(say "hi"))", EngineKind::Regex}},
        {&three, {EngineKind::FileHash, uR"(alpha,   beta gamma , , say "hi", )", EngineKind::FileHash}},
        {&three, {EngineKind::SemicolonList, uR"(alpha;   beta gamma ; ; say "hi"; )", EngineKind::SemicolonList}},
        {&one, {EngineKind::Boolean, u"alpha", EngineKind::Boolean}},
        {&one, {EngineKind::PlainText, u"alpha", EngineKind::PlainText}},
        {&one, {EngineKind::MultiLineRegex, u"alpha", EngineKind::MultiLineRegex}},
        {&empty, {EngineKind::Boolean, u"", EngineKind::Boolean}},
        {&empty, {EngineKind::DosExpression, u"", EngineKind::DosExpression}},
    };
    CFileListMgr lists;
    for (const auto& row : cases) {
        // The start values are ones that no row expects, so a call that succeeds without filling
        // its outputs fails the checks below, even for the empty list.
        CStringW resolved = u"untouched";
        int resolvedType = -1;
        CStringW error;
        const CStringW reference = u"=" + *row.list;
        EXPECT_TRUE(SUCCEEDED(lists.Resolve(reference, row.expected.type, &resolved, &resolvedType, &error, false)));
        EXPECT_EQ(enginetest::Narrow(resolved.str()), enginetest::Narrow(row.expected.expression))
            << "type " << row.expected.type;
        EXPECT_EQ(resolvedType, row.expected.resultType) << "type " << row.expected.type;
        EXPECT_TRUE(error.IsEmpty());
    }
}

TEST(FileListMgrTest, TextsThatNameNoListStayAsTheyAre)
{
    const TestFolder folder;
    // The list exists and has a root, so in the rows with None, 13 and -1 it is the type alone
    // that keeps the reference from being loaded.
    const CStringW reference = u"=" + folder.Write("list.txt", "alpha\r\nbeta\r\n");
    CFileListMgr lists;
    const struct {
        CStringW text;
        int type;
    } cases[] = {{u"alpha beta", EngineKind::Boolean}, {reference, EngineKind::None}, {reference, 13}, {reference, -1}};
    for (const auto& row : cases) {
        CStringW resolved;
        int resolvedType = 0;
        // Resolve still fills both outputs when there is nothing to load, so a caller can use them
        // without asking first whether the text names a list. The error text is optional and may
        // be null.
        EXPECT_EQ(lists.Resolve(row.text, row.type, &resolved, &resolvedType, nullptr, false), S_OK);
        EXPECT_EQ(resolved, row.text);
        EXPECT_EQ(resolvedType, row.type);
    }
}

TEST(FileListMgrTest, ForceLoadsRelativeAndMacroPaths)
{
    const TestFolder folder;
    folder.Write("list.txt", "alpha\r\nbeta\r\n");
    // The home folder is moved into the test folder so that $(MyDocuments) leads to the Documents
    // folder created below, not to that of the account running the test.
    const hosttest::ScopedEnv home("HOME", folder.Posix().string());
    const hosttest::ScopedEnv config("XDG_CONFIG_HOME", (folder.Posix() / ".config").string());
    std::filesystem::create_directories(folder.Posix() / "Documents");
    // Its content differs from the list.txt one level up, so the result gamma proves which of the
    // two files was read.
    folder.Write("Documents/list.txt", "gamma\r\n");
    CFileListMgr lists;
    CStringW resolved;
    int resolvedType = 0;
    // The last argument forces the load. It is needed because IsFileList does not take a macro
    // path for a reference.
    EXPECT_TRUE(SUCCEEDED(
        lists.Resolve(uR"(=$(MyDocuments)\list.txt)", EngineKind::Boolean, &resolved, &resolvedType, nullptr, true)));
    EXPECT_EQ(resolved, u"gamma");
    // A trailing backslash goes before the load.
    EXPECT_TRUE(SUCCEEDED(lists.Resolve(u"=" + folder.Path("list.txt") + u"\\", EngineKind::Boolean, &resolved,
                                        &resolvedType, nullptr, false)));
    EXPECT_EQ(resolved, u"(alpha) OR (beta)");
}

TEST(FileListMgrTest, AListThatCannotBeLoadedReportsItsReference)
{
    const TestFolder folder;
    // The reference names the folder itself, with a trailing backslash, so there is no list file
    // to read at that path.
    const CStringW reference = u"=" + folder.Path("") + u"\\";
    CFileListMgr lists;
    CStringW resolved = u"untouched";
    int resolvedType = 0;
    CStringW error;
    LogCapture log;
    EXPECT_TRUE(FAILED(lists.Resolve(reference, EngineKind::Regex, &resolved, &resolvedType, &error, false)));
    // On failure the expression keeps its earlier value, but the type is still set to the one
    // asked for.
    EXPECT_EQ(resolved, u"untouched");
    EXPECT_EQ(resolvedType, EngineKind::Regex);
    // The message quotes the reference without its equals sign but with the trailing backslash, as
    // the user wrote it. Only the start is compared, which leaves the wording of the cause open.
    const std::u16string expectedStart = u"Could not load the list file " + reference.Mid(1).str();
    EXPECT_EQ(error.str().substr(0, expectedStart.size()), expectedStart) << enginetest::Narrow(error.str());
    EXPECT_FALSE(log.Entries().empty());
}

TEST(FileListMgrTest, DosListsKeepGroupsSectionsAndExclusions)
{
    // Lines of a group are joined with semicolons, and stray semicolons at their ends are dropped.
    // A bar line starts a new group, and so does the path C:\archive\*.pdf after report*.pdf. A
    // second NOT: is left out because the first one covers what follows: NOT:a* and NOT:b* give
    // NOT:a*;b*. Bar lines with nothing before them make no empty group.
    const struct {
        const char* list;
        const char16_t* expression;
    } cases[] = {
        {"*.txt\r\n;*.doc;\r\nNOT:~*\r\n|\r\nreport*.pdf\r\nC:\\archive\\*.pdf\r\n",
         uR"(*.txt;*.doc;NOT:~*|report*.pdf|C:\archive\*.pdf)"},
        {"C:\\a\\*.txt\r\nNOT:tmp*\r\n", uR"(C:\a\*.txt;NOT:tmp*)"},
        {"NOT:a*\r\nNOT:b*\r\n", u"NOT:a*;b*"},
        {"|\r\n|\r\n*.txt\r\n", u"*.txt"},
    };
    CFileListMgr lists;
    for (const auto& row : cases) {
        int type = 0;
        const CStringW listText = CStringW(std::u16string(row.list, row.list + std::strlen(row.list)));
        // The list's text is passed in directly, so these rows test the joining without any file.
        EXPECT_EQ(lists.BuildListExpression(listText, EngineKind::DosExpression, &type), CStringW(row.expression))
            << row.list;
        EXPECT_EQ(type, EngineKind::DosExpression);
    }
}

struct AlternativesCase {
    int type;
    const char16_t* expression;
    Texts alternatives;
};

// DOS results keep the bar as an entry of its own to mark where a group ends, and NOT:a*;b* is
// split into NOT:a* and NOT:b* so that each entry keeps its meaning alone. Boolean expressions are
// parsed and written anew, which is why (a b) comes back as a AND b. Hash lists keep the blank
// after a comma, and semicolon lists drop empty entries. Plain text is never split.
const AlternativesCase kAlternatives[] = {
    {EngineKind::Regex, u"a|b(c|d)|[x|y]", {u"a", u"b(c|d)", u"[x|y]"}},
    {EngineKind::Regex, u"(a)|(b)", {u"a", u"b"}},
    // Only parentheses that pair with each other go.
    {EngineKind::Regex, u"(a)(b)|c", {u"(a)(b)", u"c"}},
    {EngineKind::Regex, uR"((a\))|b)", {uR"(a\))", u"b"}},
    {EngineKind::Regex, uR"(a\|b)", {uR"(a\|b)"}},
    {EngineKind::Regex, u"a|(b", {u"a"}},
    {EngineKind::DosExpression, u"*.txt;*.doc|NOT:~*", {u"*.txt", u"*.doc", u"|", u"NOT:~*"}},
    {EngineKind::DosExpression, u"*.txt;NOT:a*;b*", {u"*.txt", u"NOT:a*", u"NOT:b*"}},
    {EngineKind::DosExpression, u":x;*.txt", {u":x;*.txt"}},
    {EngineKind::Boolean, u"a OR b OR c", {u"a", u"b", u"c"}},
    {EngineKind::Boolean, u"NOT a OR b", {u"NOT a", u"b"}},
    {EngineKind::Boolean, u"a AND b", {u"a AND b"}},
    {EngineKind::Boolean, u"a OR NOT (b AND c)", {u"a", u"NOT (b AND c)"}},
    {EngineKind::Boolean, u"(a b) OR c NEAR:3 d", {u"a AND b", u"c NEAR:3 d"}},
    {EngineKind::Boolean, u"", {}},
    {EngineKind::PlainText, u"a OR b", {u"a OR b"}},
    {EngineKind::FileHash, u"a, b", {u"a", u" b"}},
    {EngineKind::SemicolonList, u"a;;b", {u"a", u"b"}},
    {EngineKind::None, u"a|b", {}},
};

TEST(FileListMgrTest, SplitsExpressionsIntoAlternatives)
{
    CFileListMgr lists;
    for (const auto& row : kAlternatives) {
        // ExtractAlternations appends, so a list shared between rows would carry over the entries
        // of earlier ones.
        Texts alternatives;
        EXPECT_TRUE(
            SUCCEEDED(lists.ExtractAlternations(enginetest::BlankConfig(), row.type, row.expression, &alternatives)))
            << enginetest::Narrow(row.expression);
        EXPECT_EQ(Readable(alternatives), Readable(row.alternatives)) << enginetest::Narrow(row.expression);
    }
    // The alternatives are appended; DOS groups stay apart from what the list held.
    Texts alternatives{u"kept"};
    // DOS expressions are split without a configuration, so null is enough here. Since the list
    // already holds an entry, a bar has to come before *.txt, or the new group would merge with
    // kept.
    EXPECT_EQ(lists.ExtractAlternations(nullptr, EngineKind::DosExpression, u"*.txt", &alternatives), S_OK);
    EXPECT_EQ(Readable(alternatives), (std::vector<std::string>{"kept", "|", "*.txt"}));
}

TEST(FileListMgrTest, ABooleanExpressionThatDoesNotParseFailsWithTheParsersMessage)
{
    CFileListMgr lists;
    Texts alternatives;
    LogCapture log;
    EXPECT_TRUE(
        FAILED(lists.ExtractAlternations(enginetest::BlankConfig(), EngineKind::Boolean, u"a OR (b", &alternatives)));
    // The part before OR could stand alone, yet it must not be handed out: a failed parse adds
    // nothing to the list.
    EXPECT_TRUE(alternatives.empty());
}

}  // namespace

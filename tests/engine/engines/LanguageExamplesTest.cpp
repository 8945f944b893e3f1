// The examples of the expression language as its document gives them, matched through pattern matchers
// of the kinds they name, in both widths.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/engines/EngineTestSupport.h"
#include "host/HostTestSupport.h"
#include "support/TestFolder.h"
#include "wordmill/EngineKinds.h"

namespace {

using enginetest::Width;

// Runs expressions against short texts and compares the verdict with the one each table row
// expects. Each test walks its own table: a row is compiled into a new matcher, RunFile takes that
// matcher through a small file, and the matched flag of the result is checked. An Example carries
// its own kind and flags and one line of text, while the later tables fix the kind to Boolean and
// vary the lines or the list file. The checks inside the loops do not abort, so one wrong row
// leaves the rest still tested.
struct Example {
    int kind;
    ULONG flags;
    const char16_t* expression;
    const char16_t* line;
    bool matches;
};

constexpr ULONG kWildcard = EngineFlag::Wildcard;
constexpr ULONG kFileNames = EngineFlag::FileNameWildcard;

// The NEAR rows fit a limit on the units between two terms: in "cat and dog" five lie between, so
// NEAR:5 holds, while "cat and a dog" has seven and fails. A group beside NEAR needs each of its
// terms close: "cat bird . dog" puts three units between bird and dog, too many for NEAR:2. Terms
// side by side bind tighter than OR, so "cat dog OR bird" takes "bird" alone but not "cat" alone.
// For a*b?d on "abxbyd", the star settles on the first b, x fills the question mark, and d then
// meets b and fails.
const Example kExamples[] = {
    {EngineKind::Boolean, 0, u"report", u"Reports", true},
    {EngineKind::Boolean, 0, u"\"annual report\"", u"the annual report", true},
    {EngineKind::Boolean, 0, u"\"annual report\"", u"annual sales report", false},
    {EngineKind::Boolean, 0, uR"(say \"hi\")", uR"(they say "hi")", true},
    {EngineKind::BooleanWholeWord, 0, u"cat", u"a cat.", true},
    {EngineKind::BooleanWholeWord, 0, u"cat", u"concat", false},
    {EngineKind::Boolean, kWildcard, u"c?t", u"cut", true},
    {EngineKind::Boolean, kWildcard, u"*cat", u"bobcat", true},
    // A middle star never backtracks.
    {EngineKind::Boolean, kWildcard, u"a*b?d", u"abxbyd", false},
    {EngineKind::Boolean, kWildcard, u"a*b?d", u"axbyd", true},
    {EngineKind::Boolean, kFileNames, u"*.txt", u"notes.txt", true},
    {EngineKind::BooleanLike, 0, u"helo", u"hello", true},
    {EngineKind::BooleanRegex, 0, u"colou?r", u"color", true},
    {EngineKind::Boolean, 0, u"cat dog", u"dog and cat", true},
    {EngineKind::Boolean, 0, u"cat AND dog", u"dog", false},
    {EngineKind::Boolean, 0, u"cat OR dog", u"dog", true},
    {EngineKind::Boolean, 0, u"cat NOT dog", u"cat dog", false},
    {EngineKind::Boolean, 0, u"cat dog OR bird", u"bird", true},
    {EngineKind::Boolean, 0, u"cat dog OR bird", u"cat", false},
    {EngineKind::Boolean, 0, u"cat (dog OR bird)", u"cat bird", true},
    {EngineKind::Boolean, 0, u"NOT (cat dog)", u"cat", true},
    {EngineKind::Boolean, 0, u"AND cat OR dog", u"dog", true},
    {EngineKind::Boolean, 0, u"cat NEAR:5 dog", u"cat and dog", true},
    {EngineKind::Boolean, 0, u"cat NEAR:5 dog", u"dog and cat", true},
    {EngineKind::Boolean, 0, u"cat NEAR:5 dog", u"cat and a dog", false},
    {EngineKind::Boolean, 0, u"cat NOT NEAR:5 dog", u"cat", true},
    {EngineKind::Boolean, 0, u"cat NEAR:5 NOT dog", u"cat and dog", false},
    {EngineKind::Boolean, 0, u"cat NEAR:5 dog NEAR:9 bird", u"cat dog bird", true},
    {EngineKind::Boolean, 0, u"cat NEAR:5 dog NEAR:9 bird", u"cat dog, far away now: bird", false},
    {EngineKind::Boolean, 0, u"bird NEAR:2 (cat dog)", u"cat bird dog", true},
    {EngineKind::Boolean, 0, u"bird NEAR:2 (cat dog)", u"cat bird . dog", false},
    {EngineKind::Boolean, 0, u"NOT (cat NEAR:5 dog)", u"cat and dog", false},
    {EngineKind::Boolean, 0, u"NOT (cat NEAR:5 dog)", u"cat", true},
    // NOT before the left side belongs to that side alone: such a NEAR holds nowhere.
    {EngineKind::Boolean, 0, u"NOT cat NEAR:5 dog", u"dog", false},
    {EngineKind::Boolean, 0, u"NOT cat NEAR:5 dog", u"cat and dog", false},
    {EngineKind::Boolean, 0, u"NOT cat NEAR:5 dog", u"cat, and then at long last a dog", false},
    {EngineKind::Boolean, 0, u"fish cat NEAR:5 dog", u"cat dog", false},
    {EngineKind::Boolean, 0, u"fish cat NEAR:5 dog", u"fish, then cat dog", true},
    {EngineKind::Boolean, 0, u"LIKE helo", u"hello", true},
    {EngineKind::Boolean, 0, u"REGEX colou?r", u"color", true},
    {EngineKind::Boolean, 0, u"DOS *.txt;NOT:~*", u"a.txt", true},
    {EngineKind::Boolean, 0, u"DOS *.txt;NOT:~*", u"~a.txt", false},
    {EngineKind::DosExpression, 0, u"*.txt;*.doc", u"a.doc", true},
    {EngineKind::DosExpression, 0, u"*.txt|*.doc", u"a.doc", true},
    {EngineKind::DosExpression, 0, u"*.txt:report*", u"report.txt", true},
    {EngineKind::DosExpression, 0, u"*.txt:report*", u"notes.txt", false},
    {EngineKind::DosExpression, 0, uR"(a\;b)", u"a;b", true},
    {EngineKind::DosExpression, 0, u"\"word\"", u"a word here", true},
    {EngineKind::DosExpression, 0, u"\"word\"", u"swordfish", false},
    {EngineKind::DosExpression, 0, u"abc.", u"abc", true},
    {EngineKind::DosExpression, 0, u"abc.", u"abc.txt", false},
    {EngineKind::FileHash, 0, u"a1b2, C3D4", u"SHA-256:c3d4", true},
};

TEST(LanguageExamplesTest, TheDocumentedExamplesHold)
{
    for (const auto& example : kExamples) {
        // Compiled once per row, outside the width loop, so the second width runs on a matcher
        // that has already been through a file. State left over from the first run would show here
        // as a wrong verdict.
        const auto matcher = enginetest::CompiledMatcher(example.kind, example.flags, example.expression);
        for (const Width width : enginetest::kWidths) {
            // The braces make a file of one line out of the row's text.
            const auto run = enginetest::RunFile(*matcher, {example.line}, width, true);
            EXPECT_EQ(run.matched, example.matches)
                << enginetest::Narrow(example.expression) << " on \"" << enginetest::Narrow(example.line) << "\", "
                << enginetest::Name(width);
        }
    }
}

// In file mode the terms of an AND may stand on different lines, and NOT speaks of the whole file.
TEST(LanguageExamplesTest, FileModeDecidesTheWholeFile)
{
    const struct {
        const char16_t* expression;
        std::vector<std::u16string> lines;
        bool matches;
    } cases[] = {
        {u"cat dog", {u"a cat", u"x", u"a dog"}, true},
        {u"NOT dog", {u"a cat", u"a dog"}, false},
        {u"cat NEAR:3 dog", {u"the cat", u"dog"}, true},
        {u"LINES:3 cat", {u"cat", u"x", u"y"}, false},
        {u"LINES:2-3 cat", {u"x", u"x", u"cat"}, true},
        {u"NOT cat NEAR:5 dog", {u"dog"}, false},
        {u"NOT cat NEAR:5 dog", {u"cat", u"a long way off", u"dog"}, false},
    };
    for (const auto& row : cases) {
        // FileMode makes the expression speak of all the lines together; without it the rows that
        // spread terms over several lines would not test what they are here for.
        const auto matcher = enginetest::CompiledMatcher(EngineKind::Boolean, EngineFlag::FileMode, row.expression);
        for (const Width width : enginetest::kWidths)
            EXPECT_EQ(enginetest::RunFile(*matcher, row.lines, width, true).matched, row.matches)
                << enginetest::Narrow(row.expression);
    }
}

}  // namespace

// Two files share the name names.txt but hold different words, so "delta" can match only when the
// path leads into Documents.
TEST(LanguageExamplesTest, ListFilesStandForTheirLines)
{
    // Declared before the two environment guards, so it is destroyed after them and the variables
    // do not outlive the folder they point to.
    const TestFolder folder;
    const CStringW list = folder.Write("names.txt", "alpha\r\nbeta gamma\r\n");
    std::filesystem::create_directories(folder.Posix() / "Documents");
    folder.Write("Documents/names.txt", "delta\r\n");
    // $(MyDocuments) has to lead to the Documents folder made above and not to that of the user
    // running the tests. Both variables must therefore be set before any row is compiled.
    const hosttest::ScopedEnv home("HOME", folder.Posix().string());
    const hosttest::ScopedEnv config("XDG_CONFIG_HOME", (folder.Posix() / ".config").string());
    // Each line of a list is one phrase: "beta gamma" matches as a whole, and "gamma" alone does
    // not. The third row shows that a list can stand as one operand of a larger expression.
    const struct {
        std::u16string expression;
        const char16_t* line;
        bool matches;
    } cases[] = {
        {u"FILELIST " + list.str(), u"beta gamma", true},
        {u"FILELIST " + list.str(), u"gamma", false},
        {u"x OR FILELIST " + list.str(), u"alpha", true},
        {uR"(FILELIST "$(MyDocuments)\names.txt")", u"delta", true},
    };
    for (const auto& row : cases) {
        const auto matcher = enginetest::CompiledMatcher(EngineKind::Boolean, 0, row.expression);
        EXPECT_EQ(enginetest::RunFile(*matcher, {row.line}, Width::Wide, true).matched, row.matches)
            << enginetest::Narrow(row.expression);
    }
    // A reference standing alone is resolved by a matcher that is asked to resolve lists.
    const auto matcher = WORDMILL::CreatePatternMatcher(EngineKind::Boolean, 0, enginetest::BlankConfig());
    // The fourth argument asks for lists to be resolved, and the leading equals sign marks the
    // text as a reference to a file. The check is an ASSERT because the next line needs a compiled
    // expression.
    ASSERT_TRUE(SUCCEEDED(matcher->SetExpression(u"=" + list, false, 0, true, nullptr, nullptr, nullptr)));
    EXPECT_TRUE(enginetest::RunFile(*matcher, {u"alpha"}, Width::Wide, true).matched);
}

// DOS expressions into boolean expressions of regular expressions, under the four option sets that the
// engine kinds use, and the DOS engine matching with the result.

#include <gtest/gtest.h>

#include <string>

#include "Wordmill/engine/DosExpConverter.h"
#include "Wordmill/engine/DosExpEngine.h"
#include "Wordmill/frame/ErrorCodes.h"
#include "common/LogCapture.h"
#include "engine/engines/EngineTestSupport.h"
#include "support/TestFolder.h"
#include "wordmill/FileListMgr.h"

namespace {

// (a) as the DOS keyword makes it, (b) the DOS kind's default, (c) anchored always, (d) backslashes kept.
const DOSExpOptions kOptionSets[] = {
    {false, false, false},
    {false, true, false},
    {true, true, false},
    {false, true, true},
};

// The position in converted is the index into kOptionSets. The test loops over that table's size,
// so the 4 here must grow with it or the loop reads past the end of the array. Null stands for a
// refused conversion, while an empty string stands for success with an empty result, as for a
// blank expression.
struct ConversionCase {
    const char16_t* dos;
    const char16_t* converted[4];  // per option set; null: the conversion fails
};

const ConversionCase kConversions[] = {
    {u"*.*", {uR"(".*")", uR"(".*")", uR"(".*")", uR"(".*")"}},
    {u"*.txt", {uR"(".*\.txt")", uR"("\.(?:txt)$")", uR"("\.(?:txt)$")", uR"(".*\.txt$")"}},
    {u" *.txt ; *.doc",
     {uR"(".*\.txt|.*\.doc")", uR"("\.(?:txt|doc)$")", uR"("\.(?:txt|doc)$")", uR"(".*\.txt$|.*\.doc$")"}},
    {u"*.txt;report",
     {uR"(".*\.txt|report")", uR"("^.*\.txt$|report")", uR"("^.*\.txt$|^report$")", uR"(".*\.txt$|report")"}},
    {u"report*.doc", {uR"("report.*\.doc")", uR"("^report.*\.doc$")", uR"("^report.*\.doc$")", uR"("report.*\.doc$")"}},
    {u"file?.txt", {uR"("file.\.txt")", uR"("^file.\.txt$")", uR"("^file.\.txt$")", uR"("file.\.txt$")"}},
    {u".txt", {uR"("\.txt")", uR"("\.txt")", uR"("^\.txt$")", uR"("\.txt")"}},
    {u"*..txt", {uR"(".*\.\.txt")", uR"(".*\.\.txt")", uR"("^.*\.\.txt$")", uR"(".*\.\.txt")"}},
    {u"*.", {uR"("\.?[^.]*$")", uR"("^\.?[^.]*$")", uR"("^\.?[^.]*$")", uR"("\.?[^.]*$")"}},
    {u"abc.", {uR"("abc$")", uR"("^abc$")", uR"("^abc$")", uR"("abc$")"}},
    {u"<abc", {uR"("^abc")", uR"("^abc")", uR"("^abc$")", uR"("^abc")"}},
    {u"abc>", {uR"("abc$")", uR"("abc$")", uR"("^abc$")", uR"("abc$")"}},
    {u"\"word\"", {uR"("\bword\b")", uR"("\bword\b")", uR"("^\bword\b$")", uR"("\bword\b")"}},
    {u"\"a;b\"", {uR"("a;b")", uR"("a;b")", uR"("^a;b$")", uR"("a;b")"}},
    {uR"(a\;b)", {uR"("a;b")", uR"("a;b")", uR"("^a;b$")", uR"("a;b")"}},
    {u"\"a:b\"", {uR"("a;:b")", uR"("a;:b")", uR"("^a;:b$")", uR"("a;:b")"}},
    {u"f(1).txt", {uR"("f\(1\)\.txt")", uR"("^f\(1\)\.txt$")", uR"("^f\(1\)\.txt$")", uR"("f\(1\)\.txt$")"}},
    {uR"(C:\temp\*.txt)",
     {uR"("C:temp.*\.txt")", uR"("^C:temp.*\.txt$")", uR"("^C:temp.*\.txt$")", uR"("C:\\temp\\.*\.txt$")"}},
    {u"*.txt|*.doc",
     {uR"((".*\.txt") OR (".*\.doc"))", uR"(("\.(?:txt)$") OR ("\.(?:doc)$"))", uR"(("\.(?:txt)$") OR ("\.(?:doc)$"))",
      uR"((".*\.txt$") OR (".*\.doc$"))"}},
    {u"*.txt;NOT:*.bak",
     {uR"(".*\.txt" NOT ".*\.bak")", uR"("\.(?:txt)$" NOT "\.(?:bak)$")", uR"("\.(?:txt)$" NOT "\.(?:bak)$")",
      uR"(".*\.txt$" NOT ".*\.bak$")"}},
    {u"NOT:*.bak;*.tmp",
     {uR"( NOT ".*\.bak|.*\.tmp")", uR"( NOT "\.(?:bak|tmp)$")", uR"( NOT "\.(?:bak|tmp)$")",
      uR"( NOT ".*\.bak$|.*\.tmp$")"}},
    {u"*.txt:report*",
     {uR"(".*\.txt" AND "report.*")", uR"("\.(?:txt)$" AND "report.*")", uR"("\.(?:txt)$" AND "^report.*$")",
      uR"(".*\.txt$" AND "report.*")"}},
    // Two blanks before it: the NOT keyword is no keyword, and its colon starts a required section.
    {u"*.txt;  NOT:*.bak",
     {uR"(".*\.txt|NOT" AND ".*\.bak")", uR"("^.*\.txt$|NOT" AND "\.(?:bak)$")",
      uR"("^.*\.txt$|^NOT$" AND "\.(?:bak)$")", uR"(".*\.txt$|NOT" AND ".*\.bak$")"}},
    // A section with nothing to match is refused unless the anchors alone make it match empty text.
    {u"NOT:", {nullptr, nullptr, uR"( NOT "^$")", nullptr}},
    {u"a|NOT:", {nullptr, nullptr, uR"(("^a$") OR ( NOT "^$"))", nullptr}},
    {u"", {u"", u"", u"", u""}},
    {u" ; ;", {u"", u"", u"", u""}},
    {u"a||b", {uR"(("a") OR ("b"))", uR"(("a") OR ("b"))", uR"(("^a$") OR ("^b$"))", uR"(("a") OR ("b"))"}},
};

// The text is both input and output of the conversion: success replaces it with the boolean
// expression, and failure has to leave the DOS text in place.
TEST(DosExpConverterTest, ConvertsUnderEachOptionSet)
{
    for (const auto& row : kConversions) {
        for (size_t set = 0; set < std::size(kOptionSets); ++set) {
            // The conversion rewrites its argument, so every option set starts from a new copy.
            // With a shared one, the second set would be given the regular expressions made by the
            // first.
            CStringW text = row.dos;
            CDOSExpConverter converter;
            LogCapture log;
            const HRESULT hr = converter.ConvertDOSExpression(text, kOptionSets[set]);
            const std::string where = enginetest::Narrow(row.dos) + " with option set " + std::to_string(set);
            if (!row.converted[set]) {
                EXPECT_EQ(hr, kFrameworkError) << where;
                EXPECT_EQ(text, CStringW(row.dos)) << where << ": a failed conversion leaves the text";
                // The comparison below builds a string from the expected text, which must not
                // happen with a null pointer.
                continue;
            }
            EXPECT_TRUE(SUCCEEDED(hr)) << where;
            // Both sides are narrowed so that a mismatch prints as readable text. Narrow turns
            // characters from 0x80 up into question marks, so rows have to stay ASCII for the
            // comparison to be exact.
            EXPECT_EQ(enginetest::Narrow(text.str()), enginetest::Narrow(row.converted[set])) << where;
        }
    }
}

// Sections that name list files take the list's patterns.
TEST(DosExpConverterTest, ListFilesJoinTheSectionsThatNameThem)
{
    const TestFolder folder;
    // Without a bar line the patterns simply become further alternatives of the phrase that names
    // the list, as in "report|.*\.txt|.*\.doc".
    const CStringW plain = folder.Write("plain.txt", "*.txt\r\n*.doc\r\n");
    // The line with nothing but a bar splits the list into two groups. They cannot be folded into
    // one phrase, so they arrive as a parenthesised OR term, and a plain x beside them becomes a
    // quoted term of its own.
    const CStringW grouped = folder.Write("grouped.txt", "*.txt\r\n|\r\n*.doc\r\n");
    // The set without options adds no anchors and no short extension form, so the expected texts
    // show only how list and section are joined.
    const DOSExpOptions options = kOptionSets[0];
    const struct {
        CStringW dos;
        const char16_t* converted;
    } cases[] = {
        {u"report;=" + plain, uR"("report|.*\.txt|.*\.doc")"},
        {u"=" + grouped, uR"(((".*\.txt") OR (".*\.doc")))"},
        {u"x;=" + grouped, uR"(("x" OR ((".*\.txt") OR (".*\.doc"))))"},
        // The plain alternatives come last, after the terms that list files make.
        {u"x;NOT:=" + grouped, uR"(NOT ((".*\.txt") OR (".*\.doc")) AND "x")"},
    };
    for (const auto& row : cases) {
        CStringW text = row.dos;
        CDOSExpConverter converter;
        EXPECT_TRUE(SUCCEEDED(converter.ConvertDOSExpression(text, options))) << enginetest::Narrow(row.dos.str());
        EXPECT_EQ(enginetest::Narrow(text.str()), enginetest::Narrow(row.converted))
            << enginetest::Narrow(row.dos.str());
    }
}

TEST(DosExpConverterTest, AListFileThatNamesItselfIsRefused)
{
    const TestFolder folder;
    const CStringW self = folder.Path("self.txt");
    // The list's second line is a reference to the list's own path, so loading it leads back to
    // itself without end. Narrow would replace non-ASCII characters of the path, and the line
    // would then name a different file.
    folder.Write("self.txt", "a\r\n=" + enginetest::Narrow(self.str()) + "\r\n");
    CStringW text = u"=" + self;
    CDOSExpConverter converter;
    LogCapture log;
    // The recursion has to stop with its own error code, which reaches the caller of the
    // conversion unchanged.
    EXPECT_EQ(converter.ConvertDOSExpression(text, kOptionSets[0]), INTERNAL_IFC::FILELIST_E_TOO_DEEP);
    EXPECT_EQ(text, u"=" + self);
}

TEST(DosExpConverterTest, AListFileThatCannotBeLoadedFailsTheSection)
{
    const TestFolder folder;
    // Path only names the file; nothing writes it. The alternative in front is valid, which shows
    // that one failing reference fails the whole conversion instead of leaving a result made from
    // a alone.
    CStringW text = u"a;=" + folder.Path("missing.txt");
    CDOSExpConverter converter;
    LogCapture log;
    EXPECT_TRUE(FAILED(converter.ConvertDOSExpression(text, kOptionSets[0])));
    EXPECT_EQ(text, u"a;=" + folder.Path("missing.txt"));
}

// The optionSet member is an index into kOptionSets, and matches is the answer expected for both
// text widths.
struct DosMatchCase {
    const char16_t* dos;
    int optionSet;
    const char16_t* line;
    bool matches;
};

// The first three rows show what the anchor does: set 1 turns *.txt into \.(?:txt)$, which refuses
// notes.txt.bak, while set 0 makes .*\.txt, which finds .txt in the middle. The last row expects
// REPORT* to take report1, so letter case is ignored here.
const DosMatchCase kDosMatches[] = {
    {u"*.txt", 1, u"notes.txt", true},
    {u"*.txt", 1, u"notes.txt.bak", false},
    {u"*.txt", 0, u"notes.txt.bak", true},
    {u"*.txt;NOT:~*", 1, u"~notes.txt", false},
    {u"*.txt;NOT:~*", 1, u"notes.txt", true},
    {u"*.txt:report*", 1, u"report.txt", true},
    {u"*.txt:report*", 1, u"notes.txt", false},
    {u"*.txt|*.doc", 1, u"a.doc", true},
    {u"\"a;b\"", 0, u"xa;bx", true},
    {u"<abc", 0, u"xabc", false},
    {u"REPORT*", 0, u"report1", true},
};

TEST(DosExpConverterTest, TheDosEngineMatchesWithTheConvertedExpression)
{
    const auto terms = WORDMILL::CreateSearchTermProvider();
    for (const auto& row : kDosMatches) {
        CDOSExpEngine engine(kOptionSets[row.optionSet]);
        // A failed compilation ends the test at once, since the match results after it would say
        // nothing about the row.
        ASSERT_EQ(engine.SetExpression(row.dos, false, 0, nullptr, terms.get()), S_OK) << enginetest::Narrow(row.dos);
        // The engine reports the DOS text it was given, not the boolean expression it matches
        // with.
        EXPECT_EQ(engine.GetExpression(), CStringW(row.dos));
        EXPECT_TRUE(engine.HasPhrase());
        for (const auto width : enginetest::kWidths) {
            const auto line = enginetest::MakeLine(row.line, 1, 0, width, true);
            // A line that does not match returns S_OK, which is a success code too, so the result
            // is compared with SEARCH_S_MATCH; SUCCEEDED could not tell the two apart.
            EXPECT_EQ(engine.MatchLine(line) == INTERNAL_IFC::SEARCH_S_MATCH, row.matches)
                << enginetest::Narrow(row.dos) << " on " << enginetest::Narrow(row.line) << ", "
                << enginetest::Name(width);
        }
    }
}

// The clone gets no SetExpression call of its own, so both its expression text and its compiled
// form have to come from the engine it was made from.
TEST(DosExpConverterTest, ACloneOfTheDosEngineMatchesAlike)
{
    const auto terms = WORDMILL::CreateSearchTermProvider();
    CDOSExpEngine engine(kOptionSets[1]);
    ASSERT_EQ(engine.SetExpression(u"*.txt;NOT:~*", false, 0, nullptr, terms.get()), S_OK);
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> clone;
    ASSERT_EQ(engine.Clone(&clone), S_OK);
    EXPECT_EQ(clone->GetExpression(), u"*.txt;NOT:~*");
    EXPECT_EQ(clone->MatchLine(enginetest::MakeLine(u"a.txt", 1, 0, enginetest::Width::Wide, false)),
              INTERNAL_IFC::SEARCH_S_MATCH);
    // The excluded name also ends in .txt, so this answer shows that the NOT section was carried
    // over along with the first one.
    EXPECT_EQ(clone->MatchLine(enginetest::MakeLine(u"~a.txt", 1, 0, enginetest::Width::Wide, false)), S_OK);
}

TEST(DosExpConverterTest, AFailedConversionKeepsTheEnginesLastExpressionCompiled)
{
    const auto terms = WORDMILL::CreateSearchTermProvider();
    CDOSExpEngine engine(kOptionSets[0]);
    ASSERT_EQ(engine.SetExpression(u"*.txt", false, 0, nullptr, terms.get()), S_OK);
    LogCapture log;
    // The conversion table lists NOT: as refused under this option set, because nothing is left to
    // exclude.
    EXPECT_TRUE(FAILED(engine.SetExpression(u"NOT:", false, 0, nullptr, terms.get())));
    // After the failure the two states differ on purpose of this check: the text is already the
    // new one, while matching below still follows *.txt. A caller has to go by the returned code,
    // not by GetExpression.
    EXPECT_EQ(engine.GetExpression(), u"NOT:");
    EXPECT_EQ(engine.MatchLine(enginetest::MakeLine(u"a.txt", 1, 0, enginetest::Width::Wide, false)),
              INTERNAL_IFC::SEARCH_S_MATCH);
}

}  // namespace

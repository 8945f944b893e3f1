// The pattern matcher: list files resolved before the engine is made, the engine's tracking views or the
// matcher's own flags, a pushed engine, clones; and the small engines it drives (plain text, file
// hashes).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Wordmill/engine/FileHashExpEngine.h"
#include "Wordmill/engine/PatternMatcher.h"
#include "Wordmill/engine/PlainTextExpEngine.h"
#include "common/LogCapture.h"
#include "engine/engines/EngineTestSupport.h"
#include "support/TestFolder.h"
#include "wordmill/BooleanExpEngine.h"
#include "wordmill/EngineKinds.h"

namespace {

using enginetest::MakeLine;
using enginetest::Width;
using INTERNAL_IFC::kPatternMatched;
using INTERNAL_IFC::kPatternNotMatched;
using INTERNAL_IFC::SEARCH_S_MATCH;

// Takes CPatternMatcher through its whole cycle and checks what each step leaves behind.
// SetExpression resolves a list where the kind allows it and makes the engine; ResetFile opens a
// file, lines are matched one by one, FinishFile closes it, and only then is the file's verdict
// final. That verdict comes from the engine when it tracks files itself, and otherwise from flags
// in the matcher, which is why several tests swap engines or use one without tracking. The plain
// text and hash engines are also called directly, where a match is SEARCH_S_MATCH and a miss is
// S_OK, not the matcher's own two answers.
TEST(PatternMatcherTest, ResolvesAListAndDrivesAFileModeEngine)
{
    const TestFolder folder;
    const CStringW reference = u"=" + folder.Write("terms.txt", "alpha\r\nbeta\r\n");
    CPatternMatcher matcher(EngineKind::Boolean, EngineFlag::FileMode, enginetest::BlankConfig());
    CStringW error;
    CStringW resolved;
    EXPECT_TRUE(SUCCEEDED(matcher.SetExpression(reference, false, 0, true, nullptr, &error, &resolved)));
    // Every line of the list becomes a bracketed alternative, so a line holding operators or
    // several words stays one operand of the OR.
    EXPECT_EQ(resolved, u"(alpha) OR (beta)");
    EXPECT_EQ(matcher.GetKind(), EngineKind::Boolean);
    ASSERT_NE(matcher.GetSearchTermProvider(), nullptr);
    // The cast proves that this engine keeps the file's state itself, so the verdict below is the
    // engine's and not that of the matcher's own flags.
    EXPECT_NE(dynamic_cast<INTERNAL_IFC::ITrackFileExprEngine*>(matcher.GetEngine().get()), nullptr);
    const auto run = enginetest::RunFile(matcher, {u"x", u"beta here", u"y"}, Width::Wide, true);
    EXPECT_TRUE(run.matched);
    // Listed lines are numbered from 1, and only the middle one holds a term.
    EXPECT_EQ(run.listed, std::vector<int>{2});
}

// Several phrases need an OR between them, which a plain text engine would search for as literal
// text. SetExpression therefore changes the matcher's kind, and callers must ask GetKind
// afterwards instead of relying on the kind they passed in.
TEST(PatternMatcherTest, AListOfSeveralPhrasesMakesAPlainTextMatcherBoolean)
{
    const TestFolder folder;
    const CStringW reference = u"=" + folder.Write("phrases.txt", "big cat\r\nsmall dog\r\n");
    CPatternMatcher matcher(EngineKind::PlainText, 0, enginetest::BlankConfig());
    ASSERT_TRUE(SUCCEEDED(matcher.SetExpression(reference, false, 0, true, nullptr, nullptr, nullptr)));
    EXPECT_EQ(matcher.GetKind(), EngineKind::Boolean);
    std::shared_ptr<INTERNAL_IFC::IPatternMatcher> clone;
    ASSERT_EQ(matcher.Clone(&clone), S_OK);
    // The clone must take over the changed kind, not the PlainText the first matcher was
    // constructed with.
    EXPECT_EQ(dynamic_cast<CPatternMatcher&>(*clone).GetKind(), EngineKind::Boolean);
    // The pointers are equal: a clone shares the provider of its source and does not make a second
    // one.
    EXPECT_EQ(clone->GetSearchTermProvider(), matcher.GetSearchTermProvider());
    EXPECT_EQ(clone->MatchLine(MakeLine(u"a small dog", 1, 0, Width::Wide, false)), kPatternMatched);
    // "a small cat" has a word from each phrase but neither phrase whole, so a list broken into
    // single words would fail here.
    EXPECT_EQ(clone->MatchLine(MakeLine(u"a small cat", 1, 0, Width::Wide, false)), kPatternNotMatched);
}

TEST(PatternMatcherTest, ListsAreResolvedOnlyWhereTheKindWantsIt)
{
    const TestFolder folder;
    const CStringW reference = u"=" + folder.Write("hashes.txt", "ab12\r\ncd34\r\n");
    // The caller's wish decides only for Boolean. FileHash resolves a list even when not asked to,
    // and DosExpression leaves the reference alone even when asked.
    const struct {
        int kind;
        bool resolveLists;
        bool resolved;
    } cases[] = {
        {EngineKind::Boolean, false, false},
        {EngineKind::Boolean, true, true},
        {EngineKind::FileHash, false, true},
        {EngineKind::DosExpression, true, false},
    };
    for (const auto& row : cases) {
        CPatternMatcher matcher(row.kind, 0, enginetest::BlankConfig());
        CStringW resolved;
        LogCapture log;
        // The result is left unchecked on purpose of the table: a row tells only whether the text
        // handed back still equals the reference, not whether that text compiles.
        matcher.SetExpression(reference, false, 0, row.resolveLists, nullptr, nullptr, &resolved);
        EXPECT_EQ(resolved != reference, row.resolved) << "kind " << row.kind;
    }
}

TEST(PatternMatcherTest, AnEngineWithoutViewsIsTrackedByTheMatcher)
{
    CPatternMatcher matcher(EngineKind::PlainText, 0, enginetest::BlankConfig());
    ASSERT_EQ(matcher.SetExpression(u"beta", false, 0, false, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(matcher.MatchLine(MakeLine(u"beta", 1, 0, Width::Narrow, false)), kPatternMatched);
    // No ResetFile has opened a file yet, so the line's own answer is a match but nothing is
    // recorded for a file.
    EXPECT_FALSE(matcher.IsFileMatched());
    EXPECT_FALSE(matcher.IsFound());
    matcher.ResetFile();
    EXPECT_EQ(matcher.MatchLine(MakeLine(u"alpha", 1, 0, Width::Narrow, false)), kPatternNotMatched);
    EXPECT_FALSE(matcher.IsFileMatched());
    EXPECT_EQ(matcher.MatchLine(MakeLine(u"beta", 2, 7, Width::Narrow, false)), kPatternMatched);
    EXPECT_TRUE(matcher.IsFileMatched());
    EXPECT_TRUE(matcher.IsFound());
    // A match does not end the file here: with an engine that has no view on continuing, the
    // matcher goes on asking for lines.
    EXPECT_TRUE(matcher.ShouldContinue());
    EXPECT_FALSE(matcher.IsEmpty());
}

// The matcher remembers just one engine behind the one in front. PushEngine returns the engine it
// displaces and PopEngine the one it removes, which is how the test follows both places.
TEST(PatternMatcherTest, APushedEngineStandsInFrontForOneLevel)
{
    CPatternMatcher matcher(EngineKind::Boolean, EngineFlag::FileMode, enginetest::BlankConfig());
    ASSERT_EQ(matcher.SetExpression(u"alpha", false, 0, false, nullptr, nullptr, nullptr), S_OK);
    const auto first = matcher.GetEngine();
    // With nothing pushed, a pop returns null and must leave the matcher's own engine in place.
    EXPECT_EQ(matcher.PopEngine(), nullptr);
    EXPECT_EQ(matcher.GetEngine(), first);

    // This matcher and the next serve only to compile engines that can be pushed.
    CPatternMatcher other(EngineKind::Boolean, EngineFlag::FileMode, enginetest::BlankConfig());
    ASSERT_EQ(other.SetExpression(u"beta", false, 0, false, nullptr, nullptr, nullptr), S_OK);
    const auto pushed = other.GetEngine();
    CPatternMatcher third(EngineKind::Boolean, EngineFlag::FileMode, enginetest::BlankConfig());
    ASSERT_EQ(third.SetExpression(u"gamma", false, 0, false, nullptr, nullptr, nullptr), S_OK);
    const auto pushedAgain = third.GetEngine();

    // After this push beta is in front and alpha behind it. The next push puts gamma in front and
    // beta behind, and the place that held alpha is overwritten.
    EXPECT_EQ(matcher.PushEngine(pushed), first);
    EXPECT_EQ(matcher.PushEngine(pushedAgain), pushed);
    // The first engine is gone: popping restores the first pushed one.
    EXPECT_EQ(matcher.PopEngine(), pushedAgain);
    EXPECT_EQ(matcher.GetEngine(), pushed);

    // After a pop, the popped engine answers for the file until the next ResetFile.
    matcher.ResetFile();
    EXPECT_EQ(matcher.PushEngine(pushedAgain), pushed);
    EXPECT_EQ(matcher.MatchLine(MakeLine(u"gamma", 1, 0, Width::Wide, true)), kPatternMatched);
    matcher.FinishFile(1);
    EXPECT_EQ(matcher.PopEngine(), pushedAgain);
    // The engine back in front is beta, which has not seen a line of this file. The verdict is
    // still gamma's, so a host can pop first and ask for the result later.
    EXPECT_TRUE(matcher.IsFileMatched());
    matcher.ResetFile();
    EXPECT_FALSE(matcher.IsFileMatched());
}

// Kind None makes no engine, yet each call still has to return. SetExpression reports S_OK
// although nothing can be matched afterwards, so its success alone does not promise a usable
// engine; MatchLine answers E_FAIL both before and after it.
TEST(PatternMatcherTest, WithoutAnEngineItFailsInsteadOfCrashing)
{
    CPatternMatcher matcher(EngineKind::None, 0, enginetest::BlankConfig());
    EXPECT_EQ(matcher.MatchLine(MakeLine(u"a", 1, 0, Width::Wide, false)), E_FAIL);
    EXPECT_EQ(matcher.SetExpression(u"a", false, 0, false, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(matcher.GetEngine(), nullptr);
    EXPECT_EQ(matcher.MatchLine(MakeLine(u"a", 1, 0, Width::Wide, false)), E_FAIL);
    EXPECT_TRUE(matcher.IsEmpty());
    EXPECT_FALSE(matcher.HasPhrase());
    std::shared_ptr<INTERNAL_IFC::IPatternMatcher> clone;
    EXPECT_EQ(matcher.Clone(&clone), S_OK);
    EXPECT_EQ(clone->GetEngine(), nullptr);
    // The calls that open and close a file return nothing to check; the point is that they get
    // through without an engine.
    matcher.ResetFile();
    matcher.FinishFile(0);
    EXPECT_FALSE(matcher.IsFileMatched());
}

TEST(PatternMatcherTest, ACompileFailureKeepsTheEnginesMessage)
{
    CPatternMatcher matcher(EngineKind::Boolean, 0, enginetest::BlankConfig());
    CStringW error;
    LogCapture log;
    // The open bracket is never closed, so the engine is created but its parser refuses the text.
    EXPECT_EQ(matcher.SetExpression(u"(alpha", false, 0, false, nullptr, &error, nullptr), E_FAIL);
    const CStringW parserMessage = error;
    EXPECT_FALSE(parserMessage.IsEmpty());
    // The matcher's own wording for this step must not replace the parser's message, which tells
    // the user what is wrong with the expression.
    EXPECT_EQ(parserMessage.Find(u"Setting expression"), -1);
    // The new engine stays, with its views cleared.
    EXPECT_NE(matcher.GetEngine(), nullptr);
    // With the views cleared, this answer comes from the matcher's default and not from the
    // half-compiled engine.
    EXPECT_TRUE(matcher.ShouldContinue());

    // Here the failure comes one step earlier: no engine is created, so there is no parser message
    // to keep and the matcher's own text is reported.
    CPatternMatcher reserved(EngineKind::Reserved, 0, enginetest::BlankConfig());
    CStringW reservedError;
    EXPECT_EQ(reserved.SetExpression(u"a", false, 0, false, nullptr, &reservedError, nullptr), E_FAIL);
    EXPECT_NE(reservedError.Find(u"Creating expression engine"), -1);
}

TEST(PatternMatcherTest, PlainTextIsMatchedLiterally)
{
    const auto terms = WORDMILL::CreateSearchTermProvider();
    CPlainTextExpEngine engine;
    // Without an expression the plain text engine matches every line, unlike the hash engine in
    // the next test, which fails.
    EXPECT_EQ(engine.MatchLine(MakeLine(u"any", 1, 0, Width::Wide, false)), SEARCH_S_MATCH);
    ASSERT_EQ(engine.SetExpression(u"a.b*c(1)", false, 0, nullptr, terms.get()), S_OK);
    EXPECT_EQ(engine.GetExpression(), u"a.b*c(1)");
    EXPECT_FALSE(engine.HasPhrase());
    EXPECT_EQ(engine.MatchLine(MakeLine(u"x A.B*C(1) y", 1, 0, Width::Narrow, false)), SEARCH_S_MATCH);
    // Read as a regular expression, a.b*c(1) would accept "axbbbc1", so a miss here shows that the
    // dot, star and brackets stand for themselves.
    EXPECT_EQ(engine.MatchLine(MakeLine(u"axbbbc1", 1, 0, Width::Narrow, false)), S_OK);
    // The same engine is compiled a second time, and the new expression and its case rule must
    // replace the old ones. The space between the words is what makes it a phrase.
    ASSERT_EQ(engine.SetExpression(u"two words", true, 0, nullptr, terms.get()), S_OK);
    EXPECT_TRUE(engine.HasPhrase());
    EXPECT_EQ(engine.MatchLine(MakeLine(u"Two words", 1, 0, Width::Wide, false)), S_OK);
}

TEST(PatternMatcherTest, HashListsMatchAnyValueIgnoringCase)
{
    const auto terms = WORDMILL::CreateSearchTermProvider();
    CFileHashExpEngine engine;
    // Before a list, there is nothing to match with.
    EXPECT_EQ(engine.MatchLine(MakeLine(u"SHA-1:a1b2", 1, 0, Width::Wide, false)), E_FAIL);
    EXPECT_EQ(engine.GetExpression(), u"");
    // Commas, semicolons and spaces separate values, and empty pieces between them are dropped, as
    // in ";; a1b2 ,". A tab standing between two spaces is the exception: it leaves an empty
    // value, hence the two ORs with nothing between them in the third row.
    const struct {
        const char16_t* list;
        const char16_t* expression;
    } cases[] = {
        {u"a1b2, C3D4;e5f6", u"a1b2 OR C3D4 OR e5f6"},
        {u";; a1b2 ,", u"a1b2"},
        {u"a1b2 \t c3d4", u"a1b2 OR  OR c3d4"},
        {u" ;\r\n", u""},
    };
    for (const auto& row : cases) {
        ASSERT_EQ(engine.SetExpression(row.list, true, 0, nullptr, terms.get()), S_OK);
        EXPECT_EQ(engine.GetExpression(), CStringW(row.expression));
    }
    // The last row left the engine with an empty list, so the values are set again. The case flag
    // is true, yet c3d4 still matches C3D4 below: this engine ignores the flag.
    ASSERT_EQ(engine.SetExpression(u"a1b2, C3D4;e5f6", true, 0, nullptr, terms.get()), S_OK);
    EXPECT_FALSE(engine.HasPhrase());
    EXPECT_EQ(engine.MatchLine(MakeLine(u"SHA-256:c3d4", 1, 0, Width::Wide, false)), SEARCH_S_MATCH);
    EXPECT_EQ(engine.MatchLine(MakeLine(u"MD5:0000", 1, 0, Width::Wide, false)), S_OK);
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> clone;
    ASSERT_EQ(engine.Clone(&clone), S_OK);
    // The clone answers from the list it took over, without a SetExpression of its own.
    EXPECT_EQ(clone->MatchLine(MakeLine(u"MD5:E5F6", 1, 0, Width::Narrow, false)), SEARCH_S_MATCH);
}

// A line without a hit list counts as zero hits, so lines that collect nothing can be compared
// too.
size_t HitCount(CSearchLine& line)
{
    const CTextLineHits* hits = line.FindHitList();
    return hits ? hits->size() : 0;
}

// A host's searcher asks both questions of every line in one call; the answers, the stop and the
// file's verdict are those of the two calls, for the library's engines and for an engine of the host's.
TEST(PatternMatcherTest, MatchingAndContinuingInOneCallAnswersAsTheTwoCalls)
{
    const struct {
        int kind;
        ULONG flags;
        std::u16string expression;
    } cases[] = {
        {EngineKind::Boolean, 0, u"cat"},
        {EngineKind::Boolean, 0, u"LINES:2-3 cat"},
        {EngineKind::Boolean, 0, u"dog AND LINES:1-2 cat"},
        {EngineKind::Boolean, 0, u"dog OR LINES:1 cat"},
        {EngineKind::Boolean, 0, u"NOT LINES:2 cat"},
        {EngineKind::Boolean, 0, u"(LINES:1-3 cat) AND dog"},
        {EngineKind::Boolean, EngineFlag::FileMode, u"cat AND NOT dog"},
        {EngineKind::Boolean, EngineFlag::FileMode, u"LINES:1-2 cat"},
        {EngineKind::Boolean, EngineFlag::FileMode, u"cat NEAR:5 dog"},
        {EngineKind::Boolean, EngineFlag::Wildcard, u"c?t AND NOT LINES:3 d*"},
        {EngineKind::BooleanRegex, 0, u"LINES:2-4 c.t"},
        {EngineKind::Regex, 0, u"c[a-z]t"},
        {EngineKind::PlainText, 0, u"Cat"},
    };
    // The mix of cases and the repeated words let the same seven lines give different answers with
    // and without case sensitivity, and put cat both inside and outside the LINES ranges.
    const std::vector<std::u16string> texts = {u"a cat", u"Dog", u"x", u"cat dog", u"CAT", u"dog", u"cat"};
    for (const auto& row : cases)
        for (const bool caseSensitive : {false, true})
            for (const Width width : enginetest::kWidths)
                for (const bool collect : {false, true}) {
                    SCOPED_TRACE(std::string(row.expression.begin(), row.expression.end()) + " " +
                                 enginetest::Name(width) + (caseSensitive ? " case" : "") +
                                 (collect ? " collecting" : ""));
                    // Two matchers are needed because each matched line moves the file's state on;
                    // asking one matcher both ways would count every line twice.
                    CPatternMatcher apart(row.kind, row.flags, enginetest::BlankConfig());
                    CPatternMatcher together(row.kind, row.flags, enginetest::BlankConfig());
                    for (CPatternMatcher* matcher : {&apart, &together})
                        ASSERT_TRUE(SUCCEEDED(matcher->SetExpression(CStringW(row.expression), caseSensitive, 0, false,
                                                                     nullptr, nullptr, nullptr)));
                    // Matching writes the state and the hits into the line itself, so each matcher
                    // gets its own copy of the file.
                    const auto linesApart = enginetest::MakeFile(texts, width, collect);
                    const auto linesTogether = enginetest::MakeFile(texts, width, collect);
                    apart.ResetFile();
                    together.ResetFile();
                    bool stopped = false;
                    for (size_t i = 0; i < texts.size(); ++i) {
                        // The line must be matched before ShouldContinue is asked, since the
                        // answer depends on what that line did to the file's state.
                        const HRESULT answer = apart.MatchLine(linesApart[i]);
                        const bool more = apart.ShouldContinue();
                        // Starts as the opposite of the expected value, so a call that forgets to
                        // write its answer fails the comparison.
                        bool moreTogether = !more;
                        EXPECT_EQ(together.MatchLineAndContinue(linesTogether[i], &moreTogether), answer)
                            << "line " << i + 1;
                        EXPECT_EQ(moreTogether, more) << "line " << i + 1;
                        EXPECT_EQ(linesTogether[i]->GetMatchState(), linesApart[i]->GetMatchState());
                        EXPECT_EQ(HitCount(*linesTogether[i]), HitCount(*linesApart[i]));
                        // The loop goes on after a stop, so the two ways are also compared on
                        // lines a searcher would no longer hand over.
                        stopped = stopped || !more;
                    }
                    apart.FinishFile(static_cast<int>(texts.size()));
                    together.FinishFile(static_cast<int>(texts.size()));
                    EXPECT_EQ(together.IsFileMatched(), apart.IsFileMatched());
                    EXPECT_EQ(together.IsFound(), apart.IsFound());
                    if (row.expression == u"LINES:2-3 cat" || row.expression == u"cat AND NOT dog") {
                        EXPECT_TRUE(stopped);
                    }
                }

    // An engine of the host's has no combined call: the matcher asks it twice.
    CPatternMatcher matcher(EngineKind::Boolean, EngineFlag::FileMode, enginetest::BlankConfig());
    ASSERT_EQ(matcher.SetExpression(u"cat AND NOT dog", false, 0, false, nullptr, nullptr, nullptr), S_OK);
    auto plain = std::make_shared<CPlainTextExpEngine>();
    const auto terms = WORDMILL::CreateSearchTermProvider();
    ASSERT_EQ(plain->SetExpression(u"dog", false, 0, nullptr, terms.get()), S_OK);
    // The matcher's own engine wants cat without dog in a file, the pushed one just dog. The lines
    // below contain both words, so the two engines would judge the file differently.
    matcher.PushEngine(plain);
    matcher.ResetFile();
    bool more = false;
    EXPECT_EQ(matcher.MatchLineAndContinue(MakeLine(u"a dog", 1, 0, Width::Wide, false), &more), kPatternMatched);
    EXPECT_TRUE(more);
    // A caller that does not care about continuing may pass null.
    EXPECT_EQ(matcher.MatchLineAndContinue(MakeLine(u"a cat", 2, 7, Width::Wide, false), nullptr), kPatternNotMatched);
    // The file has matched because of "a dog" on its first line; the engine behind would have
    // refused it for that same word.
    EXPECT_TRUE(matcher.IsFileMatched());

    // A failure leaves the answer as it was.
    CPatternMatcher none(EngineKind::None, 0, enginetest::BlankConfig());
    bool untouched = false;
    EXPECT_EQ(none.MatchLineAndContinue(MakeLine(u"a", 1, 0, Width::Wide, false), &untouched), E_FAIL);
    EXPECT_FALSE(untouched);
}

}  // namespace

// The boolean engines in line mode and in file mode: compiling, the tree of each width, case, the
// tracking views, hits kept after a match, pending lines of NEAR pairs across lines, and the per-line
// path.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Wordmill/booleanexpression/OperandBase.h"
#include "Wordmill/engine/EngineFactory.h"
#include "common/LogCapture.h"
#include "engine/engines/EngineTestSupport.h"
#include "support/AllocationCounter.h"
#include "wordmill/BooleanExpEngine.h"
#include "wordmill/EngineKinds.h"

namespace {

using enginetest::MakeLine;
using enginetest::Width;
using INTERNAL_IFC::SEARCH_S_MATCH;

// An engine of kind 0 in either mode with its views.
struct Engine {
    // Holds the one engine object that the four view functions below cast; a clone made from it is
    // a separate object with its own tracking state.
    std::shared_ptr<INTERNAL_IFC::IExpressionEngine> engine;
    // Its initializer runs before the constructor's body, so an expression given to the
    // constructor already has a provider to compile with. SetExpression gets a plain pointer to
    // it, and this member keeps the provider alive as long as the Engine.
    std::shared_ptr<INTERNAL_IFC::ISearchTermProvider> terms = WORDMILL::CreateSearchTermProvider();

    // With an empty expression SetExpression is not called at all, which is how the tests get an
    // engine that has never been compiled.
    explicit Engine(ULONG flags, const std::u16string& expression = {}, bool caseSensitive = false)
    {
        EXPECT_EQ(MakeExpressionEngine(&engine, EngineKind::Boolean, flags, enginetest::BlankConfig()), S_OK);
        if (!expression.empty()) {
            EXPECT_EQ(Compile(expression, caseSensitive), S_OK) << enginetest::Narrow(expression);
        }
    }
    // Returns the engine's own HRESULT without checking it, so a test can expect a failure. A null
    // error pointer is passed on as it is.
    HRESULT Compile(const std::u16string& expression, bool caseSensitive = false, CStringW* error = nullptr)
    {
        return engine->SetExpression(CStringW(expression), caseSensitive, 0, error, terms.get());
    }
    // The casts of this and the next three functions go to references: an engine without the
    // interface throws std::bad_cast and fails the test, where a pointer cast would give null.
    INTERNAL_IFC::ITrackFileExprEngine& File() { return dynamic_cast<INTERNAL_IFC::ITrackFileExprEngine&>(*engine); }
    INTERNAL_IFC::ITrackPositiveSearch& Found() { return dynamic_cast<INTERNAL_IFC::ITrackPositiveSearch&>(*engine); }
    INTERNAL_IFC::ILimitExprEngine& Limit() { return dynamic_cast<INTERNAL_IFC::ILimitExprEngine&>(*engine); }
    INTERNAL_IFC::IBooleanExpEngine& Boolean() { return dynamic_cast<INTERNAL_IFC::IBooleanExpEngine&>(*engine); }
};

// Zero is the absence of EngineFlag::FileMode. The failure messages below pick their word with
// "mode ? file : line", so this value must stay zero and the other nonzero.
constexpr ULONG kLineMode = 0;
constexpr ULONG kFileMode = EngineFlag::FileMode;

// The text each hit covers, cut from the line's wide text whatever the line's width: start 2 and
// length 5 in "x ALPHA" give "ALPHA". A line without a hit list gives an empty vector just as an
// empty list does; tests that care about the difference ask FindHitList themselves.
std::vector<std::u16string> HitTexts(INTERNAL_IFC::ISearchLine& line)
{
    std::vector<std::u16string> texts;
    if (const CTextLineHits* hits = line.FindHitList())
        for (const auto& hit : *hits)
            texts.push_back(line.TextRecord().GetWideText().str().substr(static_cast<size_t>(hit->GetStart()),
                                                                         static_cast<size_t>(hit->GetLength())));
    return texts;
}

// The verdict is a match, but nothing was searched: no hit list comes into being although the line
// collects, and neither the file's nor the search's tracking answer moves.
TEST(BooleanEngineTest, AnEmptyExpressionMatchesEveryLineAndChangesNothing)
{
    for (const ULONG mode : {kLineMode, kFileMode}) {
        Engine e(mode);
        EXPECT_TRUE(e.Boolean().IsEmpty());
        // The arguments are the text, the line number, the line's offset in the file, the width of
        // its characters and whether the line collects hits.
        const auto line = MakeLine(u"anything", 1, 0, Width::Wide, true);
        EXPECT_EQ(e.engine->MatchLine(line), SEARCH_S_MATCH);
        EXPECT_EQ(line->FindHitList(), nullptr);
        EXPECT_EQ(line->GetMatchState(), LineStatus::Match);
        EXPECT_FALSE(e.File().IsFileMatched());
        EXPECT_FALSE(e.Found().IsFound());
    }
}

// The hit must read "ALPHA", not "alpha": folding may serve the comparison, but positions and text
// refer to the line as it came in.
TEST(BooleanEngineTest, CaseIsIgnoredUnlessAskedForAndHitsStandInTheLinesOwnText)
{
    for (const ULONG mode : {kLineMode, kFileMode}) {
        for (const Width width : enginetest::kWidths) {
            Engine folding(mode, u"alpha");
            const auto line = MakeLine(u"x ALPHA", 1, 0, width, true);
            EXPECT_EQ(folding.engine->MatchLine(line), SEARCH_S_MATCH);
            EXPECT_EQ(HitTexts(*line), std::vector<std::u16string>{u"ALPHA"});
            // Guards against a fold that writes into the line itself; later readers of the record
            // would then see the text in lower case.
            EXPECT_EQ(line->TextRecord().GetWideText(), u"x ALPHA");
            Engine exact(mode, u"alpha", true);
            // S_OK is the answer for a line that does not match. It is a success code too, so the
            // tests compare with the exact value and do not merely test for success.
            EXPECT_EQ(exact.engine->MatchLine(MakeLine(u"x ALPHA", 1, 0, width, true)), S_OK);
        }
    }
}

// In "x z" the group (x y) fails for want of y, so the hit already found for x must go and the one
// for z stays. A line that does not collect gets the same verdict with no hits.
TEST(BooleanEngineTest, LineModeKeepsOnlyTheHitsThatTookPart)
{
    for (const Width width : enginetest::kWidths) {
        Engine e(kLineMode, u"(x y) OR z");
        const auto collecting = MakeLine(u"x z", 1, 0, width, true);
        EXPECT_EQ(e.engine->MatchLine(collecting), SEARCH_S_MATCH);
        EXPECT_EQ(collecting->GetMatchState(), LineStatus::Match);
        EXPECT_EQ(HitTexts(*collecting), std::vector<std::u16string>{u"z"});
        const auto plain = MakeLine(u"x z", 2, 0, width, false);
        EXPECT_EQ(e.engine->MatchLine(plain), SEARCH_S_MATCH);
        EXPECT_TRUE(HitTexts(*plain).empty());
        // One matched line is enough to mark the file in line mode, without FinishFile. The mark
        // lasts until ResetFile.
        EXPECT_TRUE(e.File().IsFileMatched());
        e.File().ResetFile();
        EXPECT_FALSE(e.File().IsFileMatched());
    }
}

// A file may hand over lines of both widths (the file name, then the text): each collecting line keeps
// the hits that took part in its own tree's match, whichever tree matched first.
TEST(BooleanEngineTest, LineModeSettlesHitsWithTheTreeThatDecidedTheLine)
{
    // The narrow line matches through the group and keeps x and y; the wide line then matches
    // through z alone. Settling the second line by the outcome of the first would leave x in its
    // list.
    Engine e(kLineMode, u"(x y) OR z");
    const auto first = MakeLine(u"x y", 1, 0, Width::Narrow, true);
    EXPECT_EQ(e.engine->MatchLine(first), SEARCH_S_MATCH);
    EXPECT_EQ(HitTexts(*first), (std::vector<std::u16string>{u"x", u"y"}));
    // Offset 5 is the three characters of "x y" plus two for a line break; offsets given to
    // consecutive lines elsewhere are mostly counted the same way.
    const auto second = MakeLine(u"x z", 2, 5, Width::Wide, true);
    EXPECT_EQ(e.engine->MatchLine(second), SEARCH_S_MATCH);
    EXPECT_EQ(HitTexts(*second), std::vector<std::u16string>{u"z"});
}

// Goes through a good compile, a second one on the same engine, a failed one and a recovery, since
// a host may reuse one engine for many expressions.
TEST(BooleanEngineTest, CompilingReplacesTheTreesAndReportsFailures)
{
    for (const ULONG mode : {kLineMode, kFileMode}) {
        Engine e(mode, u"alpha");
        // The first line builds the tree's screens; the next expression has screens of its own.
        for (const Width width : enginetest::kWidths)
            EXPECT_EQ(e.engine->MatchLine(MakeLine(u"alpha", 1, 0, width, false)), SEARCH_S_MATCH);
        // A text left from before must be emptied by a successful compile, or a caller would take
        // it for a new error.
        CStringW error = u"stale";
        EXPECT_EQ(e.Compile(u"beta", false, &error), S_OK);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(e.engine->GetExpression(), u"beta");
        for (const Width width : enginetest::kWidths) {
            // Each width starts a new file, so what the previous width's lines left in the
            // tracking state cannot affect these answers.
            e.File().ResetFile();
            // The old term must no longer match. A screen left over from "alpha" would show here,
            // or on the next line by passing over "beta".
            EXPECT_EQ(e.engine->MatchLine(MakeLine(u"alpha", 1, 0, width, false)), S_OK);
            EXPECT_EQ(e.engine->MatchLine(MakeLine(u"a beta", 2, 7, width, false)), SEARCH_S_MATCH);
        }
        LogCapture log;
        EXPECT_EQ(e.Compile(u"(beta", false, &error), E_FAIL);
        EXPECT_FALSE(error.IsEmpty());
        // The engine reports the expression it was last given, even when that one did not compile,
        // so GetExpression does not tell whether the engine is usable.
        EXPECT_EQ(e.engine->GetExpression(), u"(beta");
        // Checks two things at once: a caller may decline the error text with null, and a failed
        // compile does not keep the next one from succeeding.
        EXPECT_EQ(e.Compile(u"beta", false, nullptr), S_OK);
        // Without a term provider the parse is refused, not crashed.
        EXPECT_TRUE(FAILED(e.engine->SetExpression(u"beta", false, 0, &error, nullptr)));
    }
}

// A clone matches with the same criteria but tracks on its own. The clone is run first and the
// original must still be untouched; only then is the original run.
TEST(BooleanEngineTest, ViewsAnswerForTheTreeAndClonesStandAlone)
{
    for (const ULONG mode : {kLineMode, kFileMode}) {
        Engine e(mode, u"alpha OR beta");
        // Before any line has been seen, the search should go on and nothing counts as found.
        EXPECT_TRUE(e.Limit().ShouldContinue());
        EXPECT_FALSE(e.Found().IsFound());
        EXPECT_FALSE(e.Boolean().IsEmpty());
        EXPECT_EQ(e.Boolean().GetRootExpression()->GetChildCount(), 2);
        std::shared_ptr<INTERNAL_IFC::IExpressionEngine> clone;
        ASSERT_EQ(e.engine->Clone(&clone), S_OK);
        auto& cloneFile = dynamic_cast<INTERNAL_IFC::ITrackFileExprEngine&>(*clone);
        cloneFile.ResetFile();
        EXPECT_EQ(clone->MatchLine(MakeLine(u"beta", 1, 0, Width::Narrow, true)), SEARCH_S_MATCH);
        cloneFile.FinishFile(1);
        EXPECT_TRUE(cloneFile.IsFileMatched());
        // The clone has just matched a whole file. A tree or flag shared between the two would
        // make either of these answers true.
        EXPECT_FALSE(e.File().IsFileMatched());
        EXPECT_FALSE(e.Found().IsFound());
        EXPECT_EQ(dynamic_cast<INTERNAL_IFC::IBooleanExpEngine&>(*clone).GetMatchCriteria(),
                  e.Boolean().GetMatchCriteria());
        e.File().ResetFile();
        EXPECT_EQ(e.engine->MatchLine(MakeLine(u"alpha", 1, 0, Width::Wide, true)), SEARCH_S_MATCH);
        EXPECT_TRUE(e.Found().IsFound());
        // ClearFound takes back the found flag by itself, with no ResetFile in between.
        e.Found().ClearFound();
        EXPECT_FALSE(e.Found().IsFound());
    }
}

// Counts what a walk of a compiled tree is shown.
class CCountingVisitor final : public INTERNAL_IFC::IBooleanExpressionVisitor {
public:
    // Does not go into the NEAR's own operands, so the terms inside a NEAR are not counted in
    // texts.
    void VisitNear(INTERNAL_IFC::IOperandNear*) override { ++nears; }
    // Fetches the operands and lets each one call back the visit function of its kind, so nested
    // groups are walked by recursion.
    void VisitExpression(INTERNAL_IFC::IOperandExpression* node) override
    {
        std::vector<INTERNAL_IFC::IOperandBase*> children;
        node->GetOperands(children);
        for (auto* child : children)
            child->Accept(this);
    }
    void VisitText(INTERNAL_IFC::IOperandText*) override { ++texts; }

    int nears = 0;
    int texts = 0;
};

// The expression has three terms but the counts are one text and one NEAR: "a" stands alone, while
// "b" and "c" belong to the NEAR, where the visitor does not look.
TEST(BooleanEngineTest, AHostVisitorWalksTheWideTree)
{
    for (const ULONG mode : {kLineMode, kFileMode}) {
        Engine e(mode, u"a OR b NEAR:3 c");
        CCountingVisitor visitor;
        dynamic_cast<INTERNAL_IFC::IExpressionQuery&>(*e.engine).Accept(&visitor);
        EXPECT_EQ(visitor.texts, 1);
        EXPECT_EQ(visitor.nears, 1);
    }
}

// Three terms make two operands, because one pair is grouped into an operand of its own. The
// return value and the filled vector must agree.
TEST(BooleanEngineTest, LineModeListsTheTopLevelOperands)
{
    Engine e(kLineMode, u"a OR b c");
    auto& multiTerm = dynamic_cast<INTERNAL_IFC::IMultiTermExprEngine&>(*e.engine);
    std::vector<INTERNAL_IFC::IOperandBase*> operands;
    EXPECT_EQ(multiTerm.GetTopLevelOperands(&operands), 2);
    EXPECT_EQ(operands.size(), 2u);
    // A file mode engine does not offer this interface at all. The cast goes to a pointer here
    // because null is the expected answer, and the temporary Engine lives until the whole
    // expression is evaluated.
    EXPECT_EQ(dynamic_cast<INTERNAL_IFC::IMultiTermExprEngine*>(Engine(kFileMode).engine.get()), nullptr);
}

// The lines of one file, each with its offset, through one engine; the states they end with.
struct FileLine {
    const char16_t* text;
    // Distances across lines are measured with this, so each offset must lie past the end of the
    // line before it.
    LONGLONG offset;
    // What MatchLine returns at once. It can be a match for a line whose state is still Pending,
    // and S_OK for one whose state reads Match.
    HRESULT answer;
    int stateAfter;  // right after the line was matched
};

// alpha NEAR:20 beta, the configured maximum 0: a line holding only alpha waits for beta.
void RunNearFile(const std::vector<FileLine>& lines, bool collect, bool matchedAtEnd, int firstLineAtEnd)
{
    for (const Width width : enginetest::kWidths) {
        Engine e(kFileMode, u"alpha NEAR:20 beta");
        e.File().ResetFile();
        // The lines are kept alive to the end because matching a later line can change the state
        // of an earlier one, and the first line is looked at again after the file is finished.
        std::vector<std::shared_ptr<CSearchLine>> made;
        for (size_t i = 0; i < lines.size(); ++i) {
            made.push_back(MakeLine(lines[i].text, static_cast<int>(i) + 1, lines[i].offset, width, collect));
            EXPECT_EQ(e.engine->MatchLine(made.back()), lines[i].answer) << "line " << i + 1;
            // Asked before the next line is matched; later the same line may have moved from
            // Pending to Match or NoMatch.
            EXPECT_EQ(made.back()->GetMatchState(), lines[i].stateAfter) << "line " << i + 1;
        }
        e.File().FinishFile(static_cast<int>(lines.size()));
        EXPECT_EQ(e.File().IsFileMatched(), matchedAtEnd);
        EXPECT_EQ(made.front()->GetMatchState(), firstLineAtEnd);
    }
}

// In file terms alpha ends at 9 and beta starts at 16 + 6 = 22, a gap of 13 and so within 20. The
// second line completes the pair and turns the first from Pending to Match.
TEST(BooleanEngineTest, FileModeHoldsANearLineUntilALaterLineCompletesThePair)
{
    RunNearFile({{u"the alpha line", 0, SEARCH_S_MATCH, LineStatus::Pending},
                 {u"one a beta", 16, SEARCH_S_MATCH, LineStatus::Match},
                 {u"none", 28, S_OK, LineStatus::Match}},
                true, true, LineStatus::Match);
}

// The first line is answered as a match and still ends as NoMatch, so the answer of MatchLine is
// provisional for a pending line; its state tells the outcome.
TEST(BooleanEngineTest, FileModeExpiresAPendingLineOnceTheDistanceIsLeftBehind)
{
    // Line 1 ends at 14: at the start of line 3 the gap is 32 - 14 = 18, at line 4 it is 38 - 14 = 24.
    RunNearFile({{u"the alpha line", 0, SEARCH_S_MATCH, LineStatus::Pending},
                 {u"sixteen letters.", 16, S_OK, LineStatus::Match},
                 {u"four", 34, S_OK, LineStatus::Match},
                 {u"x", 40, S_OK, LineStatus::Match}},
                true, false, LineStatus::NoMatch);
}

// Tests both sides of the limit: a gap equal to the distance still allows a pair, one more does
// not.
TEST(BooleanEngineTest, FileModeExpiryKeepsALineExactlyTheDistanceBehind)
{
    // For 20 the second line ends at 25, and 25 - 5 = 20 leaves the first line Pending. For 21 it
    // ends at 26, and the gap of 21 expires it.
    for (const LONGLONG behind : {20, 21}) {
        Engine e(kFileMode, u"alpha NEAR:20 beta");
        e.File().ResetFile();
        const auto first = MakeLine(u"alpha", 1, 0, Width::Wide, true);
        EXPECT_EQ(e.engine->MatchLine(first), SEARCH_S_MATCH);
        // The second line ends where the running position will be when the third line comes.
        const LONGLONG end = 5 + behind;
        // One character long, so starting at end - 1 makes it finish exactly at end.
        e.engine->MatchLine(MakeLine(u"x", 2, end - 1, Width::Wide, true));
        // This call triggers the expiry: the position compared is where the previous line ended,
        // so the second line alone would not yet show the difference.
        e.engine->MatchLine(MakeLine(u"y", 3, end + 2, Width::Wide, true));
        EXPECT_EQ(first->GetMatchState(), behind == 20 ? LineStatus::Pending : LineStatus::NoMatch) << behind;
    }
}

// Neither FinishFile nor ResetFile settles a line that still waits: it stays Pending although the
// file did not match. Code that holds such lines has to expect that state after the file's end.
TEST(BooleanEngineTest, APendingLineKeepsItsStateWhenTheFileEnds)
{
    Engine e(kFileMode, u"alpha NEAR:20 beta");
    e.File().ResetFile();
    const auto line = MakeLine(u"alpha", 1, 0, Width::Wide, true);
    EXPECT_EQ(e.engine->MatchLine(line), SEARCH_S_MATCH);
    e.File().FinishFile(1);
    EXPECT_FALSE(e.File().IsFileMatched());
    e.File().ResetFile();
    EXPECT_EQ(line->GetMatchState(), LineStatus::Pending);
    EXPECT_FALSE(e.File().IsFileMatched());
}

// Without collecting, the first line reads Match at once and does not wait, yet its alpha still
// counts: the beta of the second line completes the pair and the file matches.
TEST(BooleanEngineTest, LinesThatCollectNothingAreTakenButNeverHeld)
{
    RunNearFile({{u"the alpha line", 0, SEARCH_S_MATCH, LineStatus::Match},
                 {u"one a beta", 16, SEARCH_S_MATCH, LineStatus::Match}},
                false, true, LineStatus::Match);
}

// Here alpha alone would have to wait for beta, but gamma satisfies the OR by itself, so the line
// is settled at once.
TEST(BooleanEngineTest, ALineWithATermOutsideTheNearIsNeverPending)
{
    Engine e(kFileMode, u"gamma OR alpha NEAR:20 beta");
    e.File().ResetFile();
    const auto line = MakeLine(u"alpha gamma", 1, 0, Width::Narrow, true);
    EXPECT_EQ(e.engine->MatchLine(line), SEARCH_S_MATCH);
    EXPECT_EQ(line->GetMatchState(), LineStatus::Match);
}

// An AND stops at its first term that fails: a line without it asks no other term, whether it is
// decided before the fold, after it or by a search, and a line with it asks the rest.
TEST(BooleanEngineTest, ALineWithoutTheFirstTermOfAnAndAsksNoOther)
{
    // IsFound serves as the witness: it turns true once any term is found. "class typename" holds
    // two of the terms, and a false answer there shows that neither was looked for after
    // "template" failed.
    for (const bool caseSensitive : {false, true}) {
        for (const Width width : enginetest::kWidths) {
            Engine e(kLineMode, u"template class NOT typename", caseSensitive);
            e.File().ResetFile();
            const struct {
                std::u16string line;
                HRESULT result;
                // IsFound is not cleared between the lines, so the order of this table matters:
                // the lines that expect false must come before "template typename", which finds
                // its first term and sets the flag although the line fails.
                bool found;
            } lines[] = {
                {u"class typename", S_OK, false},          {u"class name", S_OK, false},
                {u"tempxxxe class", S_OK, false},          {u"template typename", S_OK, true},
                {u"template class", SEARCH_S_MATCH, true},
            };
            int number = 0;
            for (const auto& line : lines) {
                ++number;
                // The line numbers rise and the offsets lie a hundred apart, far more than the
                // longest text, so the lines follow each other as in a file.
                const auto searched = MakeLine(line.line, number, number * 100, width, true);
                EXPECT_EQ(e.engine->MatchLine(searched), line.result) << enginetest::Narrow(line.line);
                EXPECT_EQ(e.Found().IsFound(), line.found) << enginetest::Narrow(line.line);
            }
        }
    }
}

// In file mode the two terms of an AND may stand on different lines. The line with alpha is
// answered as a match while the file is still open; beta settles it without waiting for
// FinishFile.
TEST(BooleanEngineTest, FileModeSettlesAndAsSoonAsBothTermsWereSeen)
{
    Engine e(kFileMode, u"alpha beta");
    e.File().ResetFile();
    EXPECT_EQ(e.engine->MatchLine(MakeLine(u"alpha", 1, 0, Width::Wide, true)), SEARCH_S_MATCH);
    EXPECT_FALSE(e.File().IsFileMatched());
    EXPECT_EQ(e.engine->MatchLine(MakeLine(u"beta", 2, 7, Width::Wide, true)), SEARCH_S_MATCH);
    EXPECT_TRUE(e.File().IsFileMatched());
    // A settled match does not end the search: further lines are still answered and ShouldContinue
    // stays true, so their hits can be gathered as well.
    EXPECT_EQ(e.engine->MatchLine(MakeLine(u"alpha", 3, 13, Width::Wide, true)), SEARCH_S_MATCH);
    EXPECT_TRUE(e.Limit().ShouldContinue());
}

// A NOT term works in two directions: seeing y defeats the file for good, while its absence is
// certain only at the end of the file.
TEST(BooleanEngineTest, FileModeStopsOnceANotTermDefeatsTheFile)
{
    Engine e(kFileMode, u"x NOT y");
    e.File().ResetFile();
    EXPECT_EQ(e.engine->MatchLine(MakeLine(u"x", 1, 0, Width::Wide, true)), SEARCH_S_MATCH);
    EXPECT_FALSE(e.File().IsFileMatched());
    e.engine->MatchLine(MakeLine(u"y", 2, 3, Width::Wide, true));
    // The defeat cannot be undone by a later line, so the engine says there is no use in reading
    // on. A caller that goes on anyway gets S_OK and no hits, even for a line with x.
    EXPECT_FALSE(e.Limit().ShouldContinue());
    const auto later = MakeLine(u"x", 3, 6, Width::Wide, true);
    EXPECT_EQ(e.engine->MatchLine(later), S_OK);
    EXPECT_EQ(later->FindHitList(), nullptr);
    e.File().FinishFile(3);
    EXPECT_FALSE(e.File().IsFileMatched());

    // The same engine takes a second file: ResetFile must clear the defeat. Without y the file
    // counts as matched only after FinishFile, since until then a y could still come.
    e.File().ResetFile();
    EXPECT_EQ(e.engine->MatchLine(MakeLine(u"x", 1, 0, Width::Wide, true)), SEARCH_S_MATCH);
    EXPECT_FALSE(e.File().IsFileMatched());
    e.File().FinishFile(1);
    EXPECT_TRUE(e.File().IsFileMatched());
}

TEST(BooleanEngineTest, FileModeReportsMatchedTermsOnlyForAMatchedFile)
{
    Engine e(kFileMode, u"(x y) OR z");
    e.File().ResetFile();
    const auto line = MakeLine(u"x z", 1, 0, Width::Wide, true);
    EXPECT_EQ(e.engine->MatchLine(line), SEARCH_S_MATCH);
    // A caller without a result list may pass null, even before the file is finished.
    e.File().ReportMatchedTerms(nullptr);
    e.File().FinishFile(1);
    ASSERT_TRUE(e.File().IsFileMatched());
    const auto list = WORDMILL::CreateLinelist(10);
    // The result line is given the hits of the searched line, so reporting has something to sort
    // out.
    list->AddLine(WORDMILL::CreateTextLine(1, 1, u"x z", enginetest::kDisplayLineLength, 0, line->FindHitList()));
    e.File().ReportMatchedTerms(list.get());
    ASSERT_EQ(list->GetCount(), 1);
    CTextLineHits kept;
    list->GetAt(0)->GetHitListMgr()->GetHits(kept);
    ASSERT_EQ(kept.size(), 1u);
    // Of x at 0 and z at 2 only z remains, because x belongs to a group whose y did not occur in
    // the file.
    EXPECT_EQ(kept[0]->GetStart(), 2);
}

// Lines without a match are the bulk of an ordinary search, so an allocation for each would add
// up. Checked for both modes, both kinds of collecting, and expressions with a NEAR, a single term
// and an OR.
TEST(BooleanEngineTest, ALineThatDoesNotMatchCostsNoAllocation)
{
    for (const ULONG mode : {kLineMode, kFileMode}) {
        for (const Width width : enginetest::kWidths) {
            for (const bool collect : {false, true}) {
                for (const std::u16string expression :
                     {u"(alpha OR beta) NOT gamma OR delta NEAR:5 epsilon", u"alpha", u"alpha OR beta"}) {
                    Engine e(mode, expression);
                    e.File().ResetFile();
                    const std::u16string text = u"nothing of interest on this line";
                    const auto line = MakeLine(text, 1, 0, width, collect);
                    // An uncounted first match lets the engine and the line set up what they build
                    // once and keep afterwards.
                    e.engine->MatchLine(line);
                    // The next line of the file, in the same line object, as a source refills it.
                    line->Reset();
                    const auto next = MakeLine(text, 2, 40, width, collect);
                    // The new text is copied in before the counter exists, so the cost of
                    // refilling the line is not charged to the engine.
                    line->TextRecord() = next->TextRecord();
                    line->SetLineNumber(2);
                    line->SetOffset(40);
                    // Must be created directly before the call it measures; anything allocated
                    // between the two would be counted.
                    const test_support::AllocationCounter allocations;
                    e.engine->MatchLine(line);
                    EXPECT_EQ(allocations.Count(), 0)
                        << (mode ? "file" : "line") << " mode, " << enginetest::Name(width)
                        << (collect ? ", collecting" : "") << ", " << enginetest::Narrow(expression);
                }
            }
        }
    }
}

// Random draws for the screens' tests: numbers in a range, and texts over a set of units.
class CDraw {
public:
    // With a fixed seed a failing case comes back on the next run of the same build. Each draw
    // moves the generator on, so adding or moving a draw changes every later case of a test.
    explicit CDraw(unsigned seed) : rng_(seed) {}
    // Both ends are included, and low must not exceed high.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    // The units must not be empty, or the index range would be invalid. A minLength of 0 allows an
    // empty text, which the tests use for empty lines.
    std::u16string Text(std::u16string_view units, int minLength, int maxLength)
    {
        std::u16string out(static_cast<size_t>(Between(minLength, maxLength)), u' ');
        for (auto& c : out)
            c = units[static_cast<size_t>(Between(0, static_cast<int>(units.size()) - 1))];
        return out;
    }

private:
    std::mt19937 rng_;
};

// A line's hits as position, length and status, in the order recorded.
std::vector<std::tuple<LONGLONG, int, int>> HitsOf(INTERNAL_IFC::ISearchLine& line)
{
    // A line without a hit list counts as one without hits, so both engines of a comparison may
    // differ in whether they made a list.
    std::vector<std::tuple<LONGLONG, int, int>> out;
    if (const CTextLineHits* list = line.FindHitList())
        for (const auto& hit : *list)
            out.emplace_back(hit->GetPosition(), hit->GetLength(), hit->GetStatus());
    return out;
}

// Orders by position, then length, then status, for comparisons where the same hits may be
// recorded in another sequence.
std::vector<std::tuple<LONGLONG, int, int>> SortedHitsOf(INTERNAL_IFC::ISearchLine& line)
{
    auto out = HitsOf(line);
    std::sort(out.begin(), out.end());
    return out;
}

// Ignoring case, a line of few plain terms may be decided before it is folded: every verdict, hit and
// tracking answer must be those of the case-sensitive engine over the same lines folded beforehand.
TEST(BooleanEngineTest, IgnoringCaseDecidesAsOverFoldedLines)
{
    constexpr unsigned kSeed = 20261229;
    constexpr int kExpressions = 300;
    constexpr int kMaxTerms = 3;
    constexpr int kMaxTermLength = 4;
    constexpr int kLines = 6;
    constexpr int kMaxLineLength = 40;  // past two vector blocks
    CDraw draw(kSeed);
    // The reference fold, kept apart from the engine's own: it lowers A to Z and U+0410 to U+042F
    // and leaves the rest alone. Both ranges move by 32, so U+0416 becomes U+0436.
    const auto lower = [](std::u16string out) {
        for (auto& c : out)
            if ((c >= u'A' && c <= u'Z') || (c >= u'\u0410' && c <= u'\u042F'))
                c = static_cast<char16_t>(c + (c <= u'Z' ? u'a' - u'A' : u'\u0430' - u'\u0410'));
        return out;
    };
    // Compares places and lengths, not texts: one line still has its capitals and the other was
    // folded beforehand, so equal hits would read differently.
    const auto hits = [](INTERNAL_IFC::ISearchLine& line) {
        std::vector<std::pair<int, int>> out;
        if (const CTextLineHits* list = line.FindHitList())
            for (const auto& hit : *list)
                out.emplace_back(hit->GetStart(), hit->GetLength());
        return out;
    };
    for (int i = 0; i < kExpressions; ++i) {
        const Width width = enginetest::kWidths[i % 2];
        // Wide lines also hold a Cyrillic pair, which folds as ASCII letters do.
        const std::u16string units = width == Width::Wide ? u"abAB \u0436\u0416" : u"abAB ";
        // Terms are drawn without the space, which would split one term into two. With a and b as
        // the only Latin letters, no term can spell OR, AND or NOT either.
        const std::u16string termUnits = width == Width::Wide ? u"abAB\u0436\u0416" : u"abAB";
        std::u16string expression;
        std::u16string folded;
        const int terms = draw.Between(1, kMaxTerms);
        for (int t = 0; t < terms; ++t) {
            const std::u16string join = t == 0 ? u"" : (draw.Between(0, 1) ? u" OR " : u" AND ");
            const std::u16string negation = draw.Between(0, 9) == 0 ? u"NOT " : u"";
            const std::u16string term = draw.Text(termUnits, 1, kMaxTermLength);
            expression += join + negation + term;
            // Just the term is folded; the operators go into both expressions unchanged.
            folded += join + negation + lower(term);
        }
        const bool collect = draw.Between(0, 1) == 1;
        Engine ignoring(kLineMode, expression);
        // Case-sensitive over text already in lower case, this engine has no fold to do and serves
        // as the reference.
        Engine exact(kLineMode, folded, true);
        ignoring.File().ResetFile();
        exact.File().ResetFile();
        for (int n = 1; n <= kLines; ++n) {
            const std::u16string lineText = draw.Text(units, 0, kMaxLineLength);
            const auto ours = MakeLine(lineText, n, 0, width, collect);
            const auto theirs = MakeLine(lower(lineText), n, 0, width, collect);
            const HRESULT hr = ignoring.engine->MatchLine(ours);
            // Stops the test at the first different verdict, since from there on the two engines'
            // tracking states would differ and every later line would fail as well.
            ASSERT_EQ(hr, exact.engine->MatchLine(theirs))
                << enginetest::Narrow(expression) << " on [" << enginetest::Narrow(lineText) << "]";
            EXPECT_EQ(hits(*ours), hits(*theirs)) << enginetest::Narrow(expression);
            EXPECT_EQ(ours->GetMatchState(), theirs->GetMatchState());
            EXPECT_EQ(ignoring.Found().IsFound(), exact.Found().IsFound());
            EXPECT_EQ(ignoring.Limit().ShouldContinue(), exact.Limit().ShouldContinue());
        }
        EXPECT_EQ(ignoring.File().IsFileMatched(), exact.File().IsFileMatched());
    }
}

// A NEAR of two plain terms decides a line that holds neither term by a pair test, before any search
// and, ignoring case, before the fold. The same NEAR with a range on one side that takes in every line
// makes every search: both must give the same verdicts, hits, statuses and tracking answers.
TEST(BooleanEngineTest, ANearOfTwoTermsDecidesAsTheNearThatSearchesEveryLine)
{
    constexpr unsigned kSeed = 20261230;
    constexpr int kExpressions = 400;
    constexpr int kMaxTermLength = 3;
    // The distance is built as the character '0' plus the number, which holds up to 9: a draw of 4
    // gives " NEAR:4 ".
    constexpr int kMaxDistance = 6;  // one digit
    constexpr int kLines = 8;
    constexpr int kMaxLineLength = 40;  // past two vector blocks
    // More than the longest line, so the offsets of two lines do not overlap.
    constexpr LONGLONG kLineStride = 100;
    CDraw draw(kSeed);
    for (int i = 0; i < kExpressions; ++i) {
        const Width width = enginetest::kWidths[i % 2];
        const std::u16string units = width == Width::Wide ? u"abAB x\u0436\u0416" : u"abAB x";
        const std::u16string termUnits = width == Width::Wide ? u"abAB\u0436\u0416" : u"abAB";
        const std::u16string left = draw.Text(termUnits, 1, kMaxTermLength);
        const std::u16string right = draw.Text(termUnits, 1, kMaxTermLength);
        const std::u16string near =
            u" NEAR:" + std::u16string(1, static_cast<char16_t>(u'0' + draw.Between(1, kMaxDistance))) + u" ";
        const std::u16string expression = left + near + right;
        // Lines are numbered from 1, so the range excludes none of them and leaves the meaning
        // alone. Putting it on either side by chance tries both operands.
        const std::u16string searching =
            draw.Between(0, 1) ? u"LINES:1+ " + left + near + right : left + near + u"LINES:1+ " + right;
        const bool caseSensitive = draw.Between(0, 1) == 1;
        const bool collect = draw.Between(0, 1) == 1;
        Engine screened(kLineMode, expression, caseSensitive);
        Engine plain(kLineMode, searching, caseSensitive);
        screened.File().ResetFile();
        plain.File().ResetFile();
        for (int n = 1; n <= kLines; ++n) {
            const std::u16string lineText = draw.Text(units, 0, kMaxLineLength);
            const auto ours = MakeLine(lineText, n, n * kLineStride, width, collect);
            const auto theirs = MakeLine(lineText, n, n * kLineStride, width, collect);
            const std::string where = enginetest::Narrow(expression) + (caseSensitive ? " (case)" : "") + " on [" +
                                      enginetest::Narrow(lineText) + "]";
            ASSERT_EQ(screened.engine->MatchLine(ours), plain.engine->MatchLine(theirs)) << where;
            EXPECT_EQ(HitTexts(*ours), HitTexts(*theirs)) << where;
            // HitTexts above compares what was hit; this adds where, with which status and in
            // which order.
            EXPECT_EQ(HitsOf(*ours), HitsOf(*theirs)) << where;
            EXPECT_EQ(ours->GetMatchState(), theirs->GetMatchState()) << where;
            EXPECT_EQ(screened.Found().IsFound(), plain.Found().IsFound()) << where;
            EXPECT_EQ(screened.Limit().ShouldContinue(), plain.Limit().ShouldContinue()) << where;
        }
        EXPECT_EQ(screened.File().IsFileMatched(), plain.File().IsFileMatched());
    }
}

// In file mode a root of plain terms passes over a line that holds none of them, before any search
// and, ignoring case, before the fold. The same root with one term in parentheses is not a root of
// terms and asks every line: both must give the same answers line by line and for the file.
TEST(BooleanEngineTest, FileModeOverTermsDecidesAsTheRootThatAsksEveryLine)
{
    constexpr unsigned kSeed = 20261231;
    constexpr int kExpressions = 400;
    constexpr int kMaxTerms = 5;  // a pair test per term, and the one pass from four terms on
    constexpr int kMaxTermLength = 3;
    constexpr int kLines = 8;
    constexpr int kFiles = 2;
    constexpr int kMaxLineLength = 40;
    constexpr LONGLONG kLineStride = 100;
    // Holds no letter of any term, so a line drawn from it is one that the screened engine may
    // pass over.
    const std::u16string kFiller = u" xy";
    CDraw draw(kSeed);
    for (int i = 0; i < kExpressions; ++i) {
        const Width width = enginetest::kWidths[i % 2];
        const std::u16string units = width == Width::Wide ? u"abAB xy\u0436\u0416" : u"abAB xy";
        const std::u16string termUnits = width == Width::Wide ? u"abAB\u0436\u0416" : u"abAB";
        const int terms = draw.Between(1, kMaxTerms);
        // Which term gets the parentheses is drawn too, so the group stands first, last or in
        // between. With a single term it is always that one.
        const int grouped = draw.Between(0, terms - 1);
        std::u16string expression;
        std::u16string asking;
        for (int t = 0; t < terms; ++t) {
            const std::u16string join = t == 0 ? u"" : (draw.Between(0, 1) ? u" OR " : u" AND ");
            const std::u16string term =
                (draw.Between(0, 4) == 0 ? u"NOT " : u"") + draw.Text(termUnits, 1, kMaxTermLength);
            expression += join + term;
            // A NOT goes inside the parentheses with its term, as in "(NOT ab)", so both
            // expressions mean the same.
            asking += join + (t == grouped ? u"(" + term + u")" : term);
        }
        const bool caseSensitive = draw.Between(0, 1) == 1;
        const bool collect = draw.Between(0, 1) == 1;
        Engine screened(kFileMode, expression, caseSensitive);
        Engine plain(kFileMode, asking, caseSensitive);
        const std::string what = enginetest::Narrow(expression) + (caseSensitive ? " (case)" : "");
        // Files after the first show what a tree keeps from one file to the next; runs of lines without
        // a term letter, what it keeps from one such line to the next.
        for (int file = 0; file < kFiles; ++file) {
            screened.File().ResetFile();
            plain.File().ResetFile();
            // Ends the file early when a NOT term has defeated it, as a caller would. Asking one
            // engine is enough, because ShouldContinue is compared after each line.
            for (int n = 1; n <= kLines && plain.Limit().ShouldContinue(); ++n) {
                // About half of the lines are filler, which mixes runs of skipped lines with lines
                // that can match.
                const std::u16string lineText = draw.Text(draw.Between(0, 1) ? units : kFiller, 0, kMaxLineLength);
                const auto ours = MakeLine(lineText, n, n * kLineStride, width, collect);
                const auto theirs = MakeLine(lineText, n, n * kLineStride, width, collect);
                const std::string where = what + " on [" + enginetest::Narrow(lineText) + "]";
                ASSERT_EQ(screened.engine->MatchLine(ours), plain.engine->MatchLine(theirs)) << where;
                // A group may change the order in which the terms record their hits.
                EXPECT_EQ(SortedHitsOf(*ours), SortedHitsOf(*theirs)) << where;
                EXPECT_EQ(ours->GetMatchState(), theirs->GetMatchState()) << where;
                EXPECT_EQ(screened.Found().IsFound(), plain.Found().IsFound()) << where;
                EXPECT_EQ(screened.Limit().ShouldContinue(), plain.Limit().ShouldContinue()) << where;
                // Compared after each line and not just at the end, so a file settled too early or
                // too late shows at the line where it happens.
                EXPECT_EQ(screened.File().IsFileMatched(), plain.File().IsFileMatched()) << where;
            }
            screened.File().FinishFile(kLines);
            plain.File().FinishFile(kLines);
            EXPECT_EQ(screened.File().IsFileMatched(), plain.File().IsFileMatched()) << what;
        }
    }
}

}  // namespace

// Ten thousand hits a side: the one close pair is found, and a pair that is not close is not.
TEST(BooleanEngineTest, ANearOverManyHitsStaysRight)
{
    constexpr int kHits = 10000;
    // The a's and the b's are all hits, so trying every pair would take a hundred million steps;
    // the one close pair is the last a with the first b.
    std::u16string lefts;
    std::u16string rights;
    for (int i = 0; i < kHits; ++i) {
        lefts += u"a ";
        rights += u"b ";
    }
    for (const ULONG mode : {kLineMode, kFileMode}) {
        for (const bool close : {true, false}) {
            Engine e(mode, u"a NEAR:1 b");
            e.File().ResetFile();
            // Without a filler the last a ends at 19999 and the first b starts at 20000 + 0, one
            // apart. The four characters of "x x " make the gap 5, beyond NEAR:1. The append works
            // on a copy, so lefts serves every round.
            const auto line =
                MakeLine(std::u16string(lefts).append(close ? u"" : u"x x ").append(rights), 1, 0, Width::Wide, true);
            const HRESULT hr = e.engine->MatchLine(line);
            e.File().FinishFile(1);
            EXPECT_EQ(e.File().IsFileMatched(), close) << (mode ? "file" : "line") << " mode";
            // Without a close pair the two modes differ: line mode answers no match, while file
            // mode still answers a match because a later line could complete a pair. Only the
            // file's result then says no.
            EXPECT_EQ(hr == SEARCH_S_MATCH, close || mode == kFileMode) << (mode ? "file" : "line") << " mode";
        }
    }
}

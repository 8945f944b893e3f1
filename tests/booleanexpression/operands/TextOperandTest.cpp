// The text operand: its per-line status cache, its text with and without ids, copies, and the hit
// records of the mode bases.

#include <gtest/gtest.h>

#include <memory>

#include "OperandTestSupport.h"
#include "wordmill/Error.h"

namespace operands_test {
namespace {

using LineText = Tree<CCharFuncW, false>::Text;
using FileText = Tree<CCharFuncW, true>::Text;
using NarrowText = Tree<CCharFuncA, false>::Text;

// Operands a test makes through Make share one criteria object and one term manager, so term
// indexes run on from one Make call to the next. GoogleTest builds a new fixture for each test, so
// indexes start afresh there.
class TextOperandTest : public ::testing::Test {
protected:
    // The key names the search term in the manager and is also the operand's id in GetText(true).
    // A test that needs two distinct terms must pass a second key, as the one with "dog" does.
    template <typename Text = LineText>
    std::shared_ptr<Text> Make(const char16_t* term, bool quoted = false, const char16_t* key = u"R:T0")
    {
        return Text::Make(InWidth<typename Text::CharFunc>(term), quoted, criteria_, terms_->GetSearchTerm(key, term));
    }

    std::shared_ptr<CTestCriteria> criteria_ = std::make_shared<CTestCriteria>();
    std::shared_ptr<CSearchTermMgr> terms_ = std::make_shared<CSearchTermMgr>();
};

TEST_F(TextOperandTest, LineThatDoesNotCollectIsTestedDirectly)
{
    auto cat = Make(u"cat");
    // Built from its text alone, this line does not collect, so Evaluate only answers and leaves
    // the hit list null.
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = std::make_shared<CSearchLine>(CStringW(u"a cat, a cat"));
    const CStringW& text = line->TextRecord().GetWideText();
    EXPECT_TRUE(cat->Evaluate(line, text));
    EXPECT_TRUE(cat->IsFound());
    EXPECT_EQ(line->FindHitList(), nullptr);

    // Asking for the status is what records the hits: "a cat, a cat" holds the term at 2 and at 9,
    // hence two.
    EXPECT_EQ(cat->GetLineStatus(line, text), LineStatus::Match);
    ASSERT_NE(line->FindHitList(), nullptr);
    EXPECT_EQ(line->FindHitList()->size(), 2u);
    // Asked again through either operation, the entry answers and no hit is doubled.
    EXPECT_TRUE(cat->Evaluate(line, text));
    EXPECT_EQ(cat->GetLineStatus(line, text), LineStatus::Match);
    EXPECT_EQ(line->FindHitList()->size(), 2u);
}

TEST_F(TextOperandTest, CollectingLineRecordsOnceForEveryCopy)
{
    auto cat = Make(u"cat");
    auto copy = std::dynamic_pointer_cast<LineText>(cat->Clone());
    // The flag makes the line collect, so Evaluate itself records. The copy shares the term, and
    // so the line's entry for it, and must not add a second hit.
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = std::make_shared<CSearchLine>(true);
    line->TextRecord().SetWideText(std::u16string_view(u"cat"));
    const CStringW& text = line->TextRecord().GetWideText();
    EXPECT_TRUE(cat->Evaluate(line, text));
    EXPECT_TRUE(copy->Evaluate(line, text));
    EXPECT_EQ(line->FindHitList()->size(), 1u);
    EXPECT_EQ(line->FindHitList()->front()->GetTerm(), cat->GetSearchTerm());
}

TEST_F(TextOperandTest, HighTermIndexGrowsTheCache)
{
    // These keys take indexes 0 to 99, which leaves 100 for the operand's term.
    for (int i = 0; i < 100; ++i)
        terms_->GetSearchTerm(FormatString(u"K%d", i), u"k");
    auto cat = Make(u"cat", false, u"R:T100");
    ASSERT_EQ(cat->GetSearchTerm()->GetIndex(), 100);
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = std::make_shared<CSearchLine>(CStringW(u"cat"));
    EXPECT_EQ(cat->GetLineStatus(line, line->TextRecord().GetWideText()), LineStatus::Match);
    // Index 100 needs at least 101 entries. The exact 200 pins how far the table grows, so a
    // change of the growth step fails here.
    EXPECT_EQ(line->FindHitList()->GetTermStatuses().size(), 200u);
}

TEST_F(TextOperandTest, InactiveOperandLeavesTheLineAlone)
{
    auto cat = Make(u"cat");
    Expr ranged = Lines(T(u"cat"), 1, 1);
    cat->SetOperator(MakeOperator(KeywordType::And, ranged));
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> second = std::make_shared<CSearchLine>(2, CStringW(u"cat"));
    EXPECT_FALSE(cat->Evaluate(second, second->TextRecord().GetWideText()));
    EXPECT_FALSE(cat->IsActive());
    EXPECT_EQ(cat->GetLineStatus(second, second->TextRecord().GetWideText()), LineStatus::NoMatch);
    EXPECT_EQ(second->FindHitList(), nullptr);
}

TEST_F(TextOperandTest, DisplayTextEscapesQuotesAndCarriesIds)
{
    // A quote inside the term is escaped, while the pair around a quoted operand is not.
    EXPECT_EQ(Make(u"a\"b")->GetText(false), u"a\\\"b");
    EXPECT_EQ(Make(u"big cat", true)->GetText(false), u"\"big cat\"");
    EXPECT_EQ(Make(u"big cat", true)->GetText(true), u"{QKW1BF56B8}R:T0{5DE44BDQKW}\"big cat\"");
    const CStringW withIds = Make(u"cat")->GetText(true);
    EXPECT_EQ(withIds, u"{QKW1BF56B8}R:T0{5DE44BDQKW}cat");
    // Two markers of 12 units each, the 4 of the key and the 3 of the term.
    EXPECT_EQ(withIds.GetLength(), 31);

    auto shown = Make(u"cat");
    // An empty display text counts as set: it replaces the term and the ids too.
    shown->SetDisplayText(u"");
    EXPECT_EQ(shown->GetText(true), u"");
    // Display text is returned as given, without escaping, and a clone goes back to the term's own
    // text.
    shown->SetDisplayText(u"\"x\"");
    EXPECT_EQ(shown->GetText(false), u"\"x\"");
    EXPECT_EQ(shown->Clone()->GetText(false), u"cat");
}

TEST_F(TextOperandTest, CopyIsNotFoundAndSharesTheTerm)
{
    auto cat = Make(u"cat");
    const std::shared_ptr<INTERNAL_IFC::ISearchLine> line = std::make_shared<CSearchLine>(CStringW(u"cat"));
    cat->Evaluate(line, line->TextRecord().GetWideText());
    auto copy = std::dynamic_pointer_cast<LineText>(cat->Clone());
    EXPECT_TRUE(cat->IsFound());
    EXPECT_FALSE(copy->IsFound());
    EXPECT_EQ(copy->GetSearchTerm(), cat->GetSearchTerm());
    // The state lives in the shared term, so setting it through the copy shows through the
    // original. The found flag belongs to each operand.
    copy->SetHitStatus(HitStatus::Excluded);
    EXPECT_EQ(cat->GetSearchTerm()->GetState(), HitStatus::Excluded);
    EXPECT_EQ(copy->GetShared().get(), static_cast<INTERNAL_IFC::IOperandText*>(copy.get()));
    EXPECT_EQ(copy->GetId(), u"R:T0");
}

TEST_F(TextOperandTest, TermAndTests)
{
    auto cat = Make<NarrowText>(u"Cat");
    EXPECT_EQ(cat->GetTermLength(), 3);
    EXPECT_EQ(cat->GetTerm(), u"Cat");
    EXPECT_EQ(cat->GetSearchType(), SearchType::PlainText);
    int distance = -1;
    // The term is matched in folded form though GetTerm keeps its capitals. The text is compared
    // as it is, so callers must fold it first.
    EXPECT_FALSE(cat->IsMatch(u"the CAT", &distance));
    // Starting from -1 shows that the distance is written even when nothing matches. A null
    // pointer is accepted as well.
    EXPECT_EQ(distance, 0);
    EXPECT_TRUE(cat->IsMatch(u"the cat", nullptr));
    EXPECT_TRUE(Make(u"a b")->HasPhrase());
    EXPECT_FALSE(Make(u"a\tb")->HasPhrase());
}

TEST_F(TextOperandTest, WithoutSearchTermThereIsNoOperand)
{
    EXPECT_THROW(LineText::Make(u"cat", false, criteria_, nullptr), CCP_Exception);
}

TEST_F(TextOperandTest, ResultsAndNegation)
{
    auto cat = Make(u"cat");
    cat->SetNegated(true);
    cat->SetResult(true);
    EXPECT_TRUE(cat->IsEvaluated());
    EXPECT_TRUE(cat->GetResult());
    cat->Reset();
    EXPECT_FALSE(cat->IsEvaluated());
    // Reset leaves the operand unevaluated and not found, which negation turns into true. A caller
    // must therefore ask IsEvaluated to tell this from a real result.
    EXPECT_TRUE(cat->GetResult());
    cat->SetNegated(false);
    EXPECT_FALSE(cat->GetResult());

    // The return value tells the two operators apart: false for a default one, true for one that
    // carries a line range.
    EXPECT_FALSE(cat->SetOperator(std::make_shared<COperator>()));
    EXPECT_TRUE(cat->SetOperator(MakeOperator(KeywordType::And, Lines(T(u"cat"), 1, 2))));
}

// What a NEAR collects from a leaf: only the hits of the line it last tracked, and only the leaf's own.
TEST_F(TextOperandTest, LineModeCollectsOnlyWhatTheLastTrackBrought)
{
    auto cat = Make(u"cat");
    auto dog = Make(u"dog", false, u"R:T1");
    CLineFeeder<CCharFuncW> feeder(false, 1);
    const auto track = [&](const char16_t* text) {
        const auto& line = feeder.Next(text);
        // The other term is tracked first, so the line may already hold its hits when "cat" is
        // asked. Counting them would give three combos instead of two.
        dog->TrackHits(line, feeder.Text(), line->GetOffset(), 0);
        return cat->TrackHits(line, feeder.Text(), line->GetOffset(), 0);
    };
    ASSERT_TRUE(track(u"cat dog cat"));
    CProximityMgr manager;
    EXPECT_TRUE(cat->CollectHits(manager));
    EXPECT_EQ(manager.GetCombos().size(), 2u);
    // A line without the term also drops what the line before brought. The fresh manager below
    // shows that nothing is left to collect.
    EXPECT_FALSE(track(u"dog"));
    CProximityMgr none;
    EXPECT_FALSE(cat->CollectHits(none));
}

TEST_F(TextOperandTest, FileModeKeepsRecordsInsideTheWindow)
{
    // In file mode records outlive their line, until the last argument of TrackHits, the window's
    // start, passes their end.
    auto cat = Make<FileText>(u"cat");
    CLineFeeder<CCharFuncW> feeder(false, 1);
    const auto& first = feeder.Next(u"cat");  // ends at 3
    EXPECT_TRUE(cat->TrackHits(first, feeder.Text(), first->GetOffset(), 0));
    const auto& second = feeder.Next(u"x");
    // False means that this line brought no hit, not that none is held: the record ending at 3 is
    // still inside a window that starts at 3.
    EXPECT_FALSE(cat->TrackHits(second, feeder.Text(), second->GetOffset(), 3));
    CProximityMgr kept;
    EXPECT_TRUE(cat->CollectHits(kept));
    const auto& third = feeder.Next(u"x");
    // One further, at 4, the window has left the record behind and it is dropped.
    cat->TrackHits(third, feeder.Text(), third->GetOffset(), 4);
    CProximityMgr dropped;
    EXPECT_FALSE(cat->CollectHits(dropped));

    cat->TrackHits(feeder.Next(u"cat"), feeder.Text(), 0, 0);
    // The hit just tracked lies inside a window starting at 0, so only Reset can account for the
    // empty collection.
    cat->Reset();
    CProximityMgr afterReset;
    EXPECT_FALSE(cat->CollectHits(afterReset));
}

}  // namespace
}  // namespace operands_test

/*
 * Covers the reusable record for one scanned line: its text in narrow and wide form, its numbers
 * and offset, its hits and its cached display line. A scanner refills the same object over and
 * over, so most tests ask what a refill or Reset replaces, what it keeps, and whether memory is
 * reused. The wide form, the hit list and the display line are made on first request, and the
 * tests compare addresses to tell a reused object from a new one.
 */
#include <gtest/gtest.h>

#include <string>

#include "Wordmill/linelist/SearchLine.h"
#include "linelist/HitFixtures.h"
#include "support/AllocationCounter.h"

namespace {

using linelist_test::MakeHits;
using test_support::AllocationCounter;

// Not zero, so that an end offset cannot be mistaken for a plain text length.
constexpr int kLineOffset = 100;

TEST(SearchLine, NarrowTextIsConvertedOnceWhenAskedFor)
{
    // Four bytes, the last one beyond ASCII, so the conversion really has to go through the code
    // page and cannot just widen each byte by luck of the test text.
    CSearchLine line(CStringA("caf\xE9"));
    line.SetOffset(kLineOffset);
    EXPECT_EQ(line.GetTextLength(), 4);
    EXPECT_EQ(line.GetEndOffset(), kLineOffset + 4);
    CStringX& record = line.TextRecord();
    EXPECT_EQ(record.GetCodePage(), CStringX::kAnsiCodePage);

    // The reference is kept so that the second call can be compared by address: the same object
    // means that nothing was converted again.
    const CStringW& wide = record.GetWideText();
    EXPECT_EQ(wide, u"caf\u00E9");
    EXPECT_EQ(record.GetNarrowText(), "caf\xE9") << "the record holds both texts";
    EXPECT_EQ(&record.GetWideText(), &wide);

    EXPECT_TRUE(CSearchLine(CStringA("")).TextRecord().GetWideText().IsEmpty());
}

TEST(SearchLine, RefillingReplacesBothForms)
{
    CStringX record(CStringA("first"));
    // Makes a wide form of "first", so that there is a stale one for the refill to get rid of.
    record.GetWideText();
    record.SetNarrowText("second", 6);
    EXPECT_EQ(record.GetWideText(), u"second") << "the wide form of the previous text is not kept";
    // The source lies inside the buffer being refilled and overlaps the target by all but one
    // character. Releasing or clearing the buffer before copying would lose the text.
    record.SetNarrowText(record.GetNarrowText().view().substr(1));
    EXPECT_EQ(record.GetNarrowText(), "econd") << "a narrow text set from its own memory is kept";
    record.SetNarrowText(record.GetNarrowText().view().substr(0, 3));
    EXPECT_EQ(record.GetNarrowText(), "eco") << "also from its own first character";
    record.SetNarrowText(std::string(100, 'x'));
    EXPECT_EQ(record.GetNarrowText(), std::string(100, 'x'));

    record.SetWideText(CStringW(u"\u65E5\u672C"));
    EXPECT_TRUE(record.IsWideOnly());
    // A wide text clears the narrow one instead of converting back, and the length from here on
    // counts wide characters.
    EXPECT_TRUE(record.GetNarrowText().IsEmpty());
    EXPECT_EQ(record.GetLength(), 2);
    record.SetWideText(record.GetWideText());
    EXPECT_EQ(record.GetWideText(), u"\u65E5\u672C") << "setting the record from itself keeps the text";
    CStringX small(CStringW(u"ab"));
    small.SetWideText(small.GetWideText().view().substr(1));
    EXPECT_EQ(small.GetWideText(), u"b") << "a short wide text set from its own memory is kept";
}

// The wide buffer keeps an earlier text's form between refills: each text gets its own, whatever came
// before it, converted or not.
TEST(SearchLine, WideFormFollowsEachRefill)
{
    struct Step {
        std::string narrow;  // empty with wide set: the record becomes wide only
        std::u16string wide;
        bool askWide;
    };
    const std::string longAscii(40, 'a');
    // The order matters: long texts come before short ones, wide-only before narrow, and "skipped"
    // is never converted, so a leftover of any earlier step would show up in a later comparison.
    const Step steps[] = {
        {longAscii, std::u16string(40, u'a'), true},
        {"short", u"short", true},
        {"", u"", true},
        {"caf\xE9 au lait, caf\xE9 noir", u"caf\u00E9 au lait, caf\u00E9 noir", true},
        {"skipped", u"", false},
        {"0123456789abcdefXYZ", u"0123456789abcdefXYZ", true},
        {"", u"\u65E5\u672C", true},
        {"x", u"x", true},
        {"", u"", true},
    };
    CStringX record;
    for (const Step& step : steps) {
        // A step with both texts empty goes to SetNarrowText, so an empty narrow text is tested
        // too, right after other texts have filled the wide buffer.
        if (step.narrow.empty() && !step.wide.empty())
            record.SetWideText(std::u16string_view(step.wide));
        else
            record.SetNarrowText(step.narrow);
        if (!step.askWide)
            continue;
        // The wide form is asked for first, so the second check also proves that making it leaves
        // the narrow text alone. For wide-only steps the narrow text must be empty.
        EXPECT_EQ(record.GetWideText().str(), step.wide) << "after \"" << step.narrow << '"';
        EXPECT_EQ(record.GetNarrowText().str(), step.narrow);
    }
    record.SetNarrowText(longAscii);
    // Done before the wide form is requested, so the conversion has to find its own room again.
    record.FreeExtra();
    EXPECT_EQ(record.GetWideText().str(), std::u16string(40, u'a')) << "made after the spare room is gone";

    // A copy takes no earlier text's wide form along.
    record.SetNarrowText("x");
    CStringX copy(record);
    // The source has held forty characters in wide form, but its current text "x" is not converted
    // yet. The copy must reserve no more than a record made from "x" directly.
    EXPECT_EQ(copy.ReservedBytes(), CStringX(CStringA("x")).ReservedBytes());
    CStringX assigned;
    assigned = record;
    EXPECT_EQ(assigned.GetWideText().str(), u"x");
    EXPECT_EQ(copy.GetWideText().str(), u"x");
    record.GetWideText();
    EXPECT_EQ(CStringX(record).GetWideText().str(), u"x") << "a wide form made is copied";
}

TEST(SearchLine, WideLinesNeverConvert)
{
    CSearchLine line(CStringW(u"wide"));
    EXPECT_TRUE(line.TextRecord().IsWideOnly());
    EXPECT_EQ(line.GetTextLength(), 4);
    EXPECT_EQ(line.GetLineNumber(), kNoLineNumber);

    // One number given to the constructor fills both line numbers; the flag starts off and the
    // state starts as Match.
    CSearchLine numbered(7, CStringW(u"x"));
    EXPECT_EQ(numbered.GetLineNumber(), 7);
    EXPECT_EQ(numbered.GetAltLineNumber(), 7);
    EXPECT_FALSE(numbered.GetFlag());
    EXPECT_EQ(numbered.GetMatchState(), LineStatus::Match);
}

TEST(SearchLine, HitListIsMadeOnlyWhenAskedFor)
{
    CSearchLine line(true);
    EXPECT_TRUE(line.GetFlag());
    // Passing false and calling FindHitList both look without creating, so null here means that no
    // list exists yet. HasHits treats a missing list and an empty one alike.
    EXPECT_EQ(line.GetHitList(false), nullptr);
    EXPECT_EQ(line.FindHitList(), nullptr);
    EXPECT_FALSE(line.HasHits());
    const auto list = line.GetHitList(true);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(line.HasHits());
    // The reference and the shared pointer lead to one list, so a hit added through either is seen
    // through both.
    EXPECT_EQ(&line.HitList(), list.get());
    list->push_back(CreateTextLineHit(0, 1, 0, nullptr, kNoTermId));
    EXPECT_TRUE(line.HasHits());
}

TEST(SearchLine, ResetEmptiesTheHitListInPlace)
{
    CSearchLine line(true);
    line.SetLineNumber(5);
    line.SetAltLineNumber(50);
    line.SetOffset(kLineOffset);
    line.SetMatchState(LineStatus::NoMatch);
    auto& hits = line.HitList();
    hits.push_back(CreateTextLineHit(0, 1, kLineOffset, nullptr, kNoTermId));
    // Many statuses, one of them different, so that a reset which clears just the first few
    // entries or shrinks the vector is noticed.
    hits.GetTermStatuses().resize(150, LineStatus::Match);
    hits.GetTermStatuses()[3] = LineStatus::Pending;
    // Holding the old display line keeps its address in use, so the comparison after the reset
    // cannot succeed or fail by a reused address.
    const auto shown = line.GetTextLine(kNoLengthLimit);

    const auto record = line.Reset();
    EXPECT_EQ(record, line.GetTextRecord());
    // The same address: references to the hit list taken earlier stay valid across a reset.
    EXPECT_EQ(line.FindHitList(), &hits);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(hits.GetTermStatuses(), std::vector<std::uint32_t>(150, LineStatus::NotEvaluated));
    // Reset sets the line number to 0 and the state to Match but leaves the second number and the
    // offset. Whoever refills the line has to set those two, or they still describe the previous
    // text.
    EXPECT_EQ(line.GetLineNumber(), 0);
    EXPECT_EQ(line.GetAltLineNumber(), 50);
    EXPECT_EQ(line.GetOffset(), kLineOffset);
    EXPECT_EQ(line.GetMatchState(), LineStatus::Match);
    EXPECT_NE(line.GetTextLine(kNoLengthLimit), shown) << "the display line went with the old text";
}

TEST(SearchLine, DisplayLineIsMadeOnceWithoutHits)
{
    CSearchLine line(CStringW(u"a text longer than ten"));
    line.SetLineNumber(kFileNameLineNumber);
    line.HitList().push_back(CreateTextLineHit(0, 1, 0, nullptr, kNoTermId));
    // The length limit counts on the first request alone. The later call without a limit gets the
    // same line, still cut to ten characters.
    const auto shown = line.GetTextLine(10);
    EXPECT_EQ(shown->GetText(), u"a text lon...");
    // The line has a hit, but the display line made this way does not carry it.
    EXPECT_TRUE(shown->GetHitListMgr()->IsEmpty());
    EXPECT_EQ(line.GetTextLine(kNoLengthLimit), shown);
    EXPECT_TRUE(line.IsFileNameLine());
    EXPECT_TRUE(shown->IsFileNameLine());

    // Compact lets the cached display line go, so the next request builds another one.
    line.Compact();
    EXPECT_NE(line.GetTextLine(kNoLengthLimit), shown);
}

TEST(SearchLine, CopiesHaveTheirOwnRecordAndListButShareHits)
{
    auto source = std::make_shared<CSearchLine>(true);
    source->TextRecord().SetNarrowText("text", 4);
    source->SetLineNumber(3);
    source->SetAltLineNumber(30);
    source->SetMatchState(LineStatus::Pending);
    source->SetOffset(kLineOffset);
    source->HitList() = MakeHits({{0, 2}, {2, 2}});
    source->HitList().GetTermStatuses()[1] = LineStatus::Match;

    const auto clone = source->Clone();
    EXPECT_NE(clone->GetTextRecord(), source->GetTextRecord());
    EXPECT_EQ(clone->TextRecord().GetNarrowText(), "text");
    EXPECT_EQ(clone->GetLineNumber(), 3);
    EXPECT_EQ(clone->GetAltLineNumber(), 30);
    EXPECT_EQ(clone->GetMatchState(), LineStatus::Pending);
    EXPECT_TRUE(clone->GetFlag());
    EXPECT_EQ(clone->GetOffset(), kLineOffset);
    ASSERT_NE(clone->FindHitList(), source->FindHitList());
    // The lists are separate but their entries point to the same hit objects, so moving or
    // changing a hit through one line shows in the other.
    EXPECT_EQ(clone->HitList()[1], source->HitList()[1]);
    EXPECT_EQ(clone->HitList().GetTermStatuses()[1], static_cast<std::uint32_t>(LineStatus::Match));

    const auto target = std::make_shared<CSearchLine>(false);
    auto& targetHits = target->HitList();
    target->CopyFrom(source);
    EXPECT_EQ(target->FindHitList(), &targetHits) << "an existing list is assigned, not replaced";
    EXPECT_EQ(targetHits.size(), 2u);
    EXPECT_TRUE(target->GetFlag());

    // Copying from a line without hits takes the target's list away, so targetHits is not used
    // past this point.
    target->CopyFrom(std::make_shared<CSearchLine>(CStringW(u"no hits")));
    EXPECT_EQ(target->FindHitList(), nullptr);
    EXPECT_TRUE(target->TextRecord().IsWideOnly());
}

// A second implementation of the interface with fixed answers. Its text "foreign" and its number 9
// differ from those of the target, so anything copied from it would show.
class ForeignLine final : public INTERNAL_IFC::ISearchLine {
public:
    int GetLineNumber() override { return 9; }
    void SetLineNumber(int) override {}
    int GetAltLineNumber() override { return 9; }
    void SetAltLineNumber(int) override {}
    std::shared_ptr<CStringX> Reset() override { return record_; }
    std::shared_ptr<CStringX> GetTextRecord() override { return record_; }
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetTextLine(int) override { return nullptr; }
    bool HasHits() override { return false; }
    std::shared_ptr<CTextLineHits> GetHitList(bool) override { return nullptr; }
    void SetMatchState(int) override {}
    int GetMatchState() override { return LineStatus::NoMatch; }
    bool GetFlag() override { return false; }
    void SetOffset(LONGLONG) override {}
    LONGLONG GetOffset() override { return 0; }
    LONGLONG GetEndOffset() override { return 0; }
    std::shared_ptr<ISearchLine> Clone() override { return nullptr; }
    void Compact() override {}
    void CopyFrom(const std::shared_ptr<ISearchLine>&) override {}
    bool IsFileNameLine() override { return false; }
    int GetTextLength() override { return 0; }
    CStringX& TextRecord() override { return *record_; }
    CTextLineHits& HitList() override { return hits_; }
    CTextLineHits* FindHitList() override { return nullptr; }

private:
    std::shared_ptr<CStringX> record_ = std::make_shared<CStringX>(CStringW(u"foreign"));
    CTextLineHits hits_;
};

TEST(SearchLine, CopyFromAnotherImplementationCopiesNothing)
{
    CSearchLine line(CStringW(u"mine"));
    // CopyFrom takes over data from its own class; for another implementation it leaves the target
    // as it was and reports nothing.
    line.CopyFrom(std::make_shared<ForeignLine>());
    EXPECT_EQ(line.TextRecord().GetWideText(), u"mine");
    EXPECT_EQ(line.GetLineNumber(), kNoLineNumber);
}

TEST(SearchLine, AWarmLineIsRefilledWithoutAllocating)
{
    // Lengths of 120, 5 and 80 take turns by number modulo three, so the buffer shrinks and grows
    // in use without passing the first length.
    const std::string texts[] = {std::string(120, 'x'), "short", std::string(80, 'y')};
    const auto hits = MakeHits({{0, 1}, {2, 1}, {4, 1}});
    constexpr size_t kStatusIndex = 42;
    CSearchLine line(true);
    auto fill = [&](int number) {
        line.Reset();
        const auto& text = texts[static_cast<size_t>(number) % std::size(texts)];
        line.TextRecord().SetNarrowText(text.data(), static_cast<int>(text.size()));
        line.SetLineNumber(number);
        line.SetOffset(LONGLONG{kLineOffset} * number);
        // Even numbers set a status and add hits, odd ones check that the Reset at the top wiped
        // the status left by the round before.
        if (number % 2 == 0) {
            auto& list = line.HitList();
            list.GetTermStatuses()[kStatusIndex] = LineStatus::Match;
            list.insert(list.end(), hits.begin(), hits.end());
        } else if (auto* list = line.FindHitList()) {
            EXPECT_EQ(list->GetTermStatuses()[kStatusIndex], static_cast<std::uint32_t>(LineStatus::NotEvaluated));
        }
    };
    // The warm-up reaches the largest need of each kind: the longest narrow text, three hits and a
    // wide text of 120 characters. The rounds counted below stay within that room.
    fill(0);
    line.Reset();
    line.TextRecord().SetWideText(CStringW(std::u16string(120, u'w')));

    // Created after the warm-up, so allocations made for the first filling do not count.
    AllocationCounter counter;
    for (int number = 1; number <= 100; ++number)
        fill(number);
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace

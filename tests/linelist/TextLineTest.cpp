/*
 * Checks the display line that is built from a text, a maximum length and the hits in the text. A
 * text that is too long is cut to pieces around its hits, joined by "...", and each hit is moved
 * to its place in the excerpt while its shift records the distance to the full text. Hit objects
 * are shared between lines, so the tests also check who sees such a move: building a line changes
 * the source's hits, while applying limits to a clone must leave the original alone.
 */
#include <gtest/gtest.h>

#include "Wordmill/linelist/TextLine.h"
#include "linelist/HitFixtures.h"

namespace {

using INTERNAL_LINELIST::CTextLine;
using INTERNAL_LINELIST::SharedEmptyHitListMgr;
using linelist_test::AlphabetText;
using linelist_test::FakeLimits;
using linelist_test::HitDesc;
using linelist_test::MakeHits;
using linelist_test::Span;
using linelist_test::Spans;

constexpr int kLineNumber = 12;
constexpr int kAltLineNumber = 40;
constexpr int kColumnOffset = 0;

std::shared_ptr<INTERNAL_IFC::ITextLine> MakeLine(const CStringW& text, int maxLength, const CTextLineHits* hits)
{
    return std::make_shared<CTextLine>(kLineNumber, kAltLineNumber, text, maxLength, kColumnOffset, hits);
}

// Copies the pointers, not the hits, so the caller looks at the very objects the line uses.
CTextLineHits HitsOf(INTERNAL_IFC::ITextLine& line)
{
    CTextLineHits hits;
    line.GetHitListMgr()->GetHits(hits);
    return hits;
}

// Every hit of a shortened line shows in its text the characters it covers in the full line.
void ExpectHitsPointIntoExcerpt(INTERNAL_IFC::ITextLine& line, const CStringW& full)
{
    const CStringW excerpt = line.GetText();
    for (const auto& hit : HitsOf(line)) {
        // These two stop the helper at a hit that lies outside the excerpt, before the text at
        // that place is compared.
        ASSERT_GE(hit->GetStart(), 0);
        ASSERT_LE(hit->GetStart() + hit->GetLength(), excerpt.GetLength());
        // Start plus shift leads back to the full line: a hit at 7 with shift 13 began at 20.
        EXPECT_EQ(excerpt.Mid(hit->GetStart(), hit->GetLength()),
                  full.Mid(hit->GetStart() + hit->GetShift(), hit->GetLength()))
            << "hit at " << hit->GetStart() << " shifted by " << hit->GetShift();
    }
}

TEST(TextLine, MaximumLengthDecidesTextAndHits)
{
    const CStringW text = AlphabetText(30);
    const auto hits = MakeHits({{20, 2}});
    struct Case {
        int maxLength;
        CStringW text;
        bool keepsHits;
    };
    // Zero empties the text and drops the hits, while a negative limit empties the text but keeps
    // them. 30 is the exact length of the text and does not shorten it.
    const Case cases[] = {
        {kNoLengthLimit, text, true}, {0, u"", false}, {-5, u"", true}, {30, text, true}, {31, text, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLength);
        const auto line = MakeLine(text, c.maxLength, &hits);
        EXPECT_EQ(line->GetText(), c.text);
        // A line without hits uses one shared empty manager, so comparing pointers tells whether
        // the hits were kept.
        EXPECT_EQ(line->GetHitListMgr() != SharedEmptyHitListMgr(), c.keepsHits);
    }
    // The dots come on top of the limit: the text of a line limited to 10 has 13 characters.
    EXPECT_EQ(MakeLine(text, 10, nullptr)->GetText(), text.Left(10) + u"...");
    EXPECT_EQ(MakeLine(text, 10, nullptr)->GetHitListMgr(), SharedEmptyHitListMgr());
    EXPECT_EQ(MakeLine(text, 29, nullptr)->GetText(), text.Left(29) + u"...") << "one character longer is shortened";
}

TEST(TextLine, ShorteningKeepsTheTextAroundEachHit)
{
    struct Case {
        const char* what;
        int textLength;
        int maxLength;
        std::initializer_list<HitDesc> hits;
        std::vector<Span> pieces;  // start and length in the full text, each after "..." unless it starts the text
        bool trailingEllipsis;
        std::vector<Span> movedHits;
        std::vector<int> shifts;
    };
    // The limit is shared among the hits, 20 / 2 = 10 each in the second case. The hit at 100 has
    // 7 characters to spare, 3 go before it, so its piece starts at 97. In the excerpt it follows
    // 10 characters, the dots and those 3, which makes 16 and a shift of 84. In the third case one
    // character follows the hit, so seven go before it.
    const Case cases[] = {
        {"one hit", 40, 10, {{20, 2}}, {{16, 10}}, true, {{7, 2}}, {13}},
        {"two hits far apart", 200, 20, {{0, 3}, {100, 3}}, {{0, 10}, {97, 10}}, true, {{0, 3}, {16, 3}}, {0, 84}},
        {"room the line's end cannot use goes before", 20, 10, {{17, 2}}, {{10, 10}}, false, {{10, 2}}, {7}},
        {"a hit longer than its share is cut", 50, 10, {{20, 15}}, {{20, 10}}, true, {{3, 10}}, {17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CStringW full = AlphabetText(c.textLength);
        const auto hits = MakeHits(c.hits);
        const auto line = MakeLine(full, c.maxLength, &hits);

        CStringW expected;
        for (const auto& [start, length] : c.pieces)
            expected += (start == 0 ? CStringW() : CStringW(u"...")) + full.Mid(start, length);
        if (c.trailingEllipsis)
            expected += u"...";
        EXPECT_EQ(line->GetText(), expected);

        const auto moved = HitsOf(*line);
        EXPECT_EQ(Spans(moved), c.movedHits);
        // A wrong number of hits has been reported just above without ending the test, so the loop
        // is bounded by both lengths.
        for (size_t i = 0; i < moved.size() && i < c.shifts.size(); ++i)
            EXPECT_EQ(moved[i]->GetShift(), c.shifts[i]);
        ExpectHitsPointIntoExcerpt(*line, full);
    }
}

TEST(TextLine, MoreHitsThanCharactersLeaveOnlySeparators)
{
    // Two characters for three hits give each a share of 0. What remains is the dots before each
    // hit and at the end, 4 * 3 = 12, with empty hits at 3, 6 and 9.
    const auto hits = MakeHits({{5, 2}, {10, 2}, {20, 2}});
    const auto line = MakeLine(AlphabetText(30), 2, &hits);
    EXPECT_EQ(line->GetText(), u"............");
    EXPECT_EQ(Spans(HitsOf(*line)), (std::vector<Span>{{3, 0}, {6, 0}, {9, 0}}));
}

TEST(TextLine, ANewLineMovesTheHitsItSharesWithItsSource)
{
    const CStringW full = AlphabetText(40);
    // The text starts at file offset 500, so the hit at 20 has position 520. Shortening moves its
    // start to 7 but must not touch the position.
    const auto source = MakeHits({{20, 2, kNoTermId, HitStatus::Provisional}}, 500);
    const auto line = MakeLine(full, 10, &source);
    EXPECT_EQ(source[0]->GetStart(), 7);
    EXPECT_EQ(source[0]->GetPosition(), 520) << "the file position stays";

    // The status is changed through the source's hit and read through the line, which works
    // because both hold the same object.
    source[0]->SetStatus(HitStatus::Confirmed);
    EXPECT_FALSE(line->GetHitListMgr()->KeepStatus2Hits()) << "a later status change reaches the line's hit";
}

TEST(TextLine, LimitsOnAClonePreserveTheOriginal)
{
    const CStringW full = AlphabetText(200);
    const auto source = MakeHits({{50, 4}, {150, 4}}, 1000);
    const auto original = MakeLine(full, kNoLengthLimit, &source);

    FakeLimits wide(100, 60);
    // A clone shares its hits with the original, so applying limits has to give the clone hits of
    // its own before moving them.
    const auto once = original->Clone();
    ASSERT_TRUE(once->ExceedsLimits(&wide, nullptr));
    EXPECT_EQ(once->ApplyLimits(&wide, nullptr), S_OK);
    // Two hits leave at most two pieces, with dots before, between and after them: three times
    // three characters beyond the 60.
    EXPECT_LE(once->GetText().GetLength(), 60 + 3 * 3);
    ExpectHitsPointIntoExcerpt(*once, full);

    FakeLimits narrow(100, 20);
    // Shortening an excerpt again must add to the shift it already has, or start plus shift would
    // lead into the first excerpt instead of the full line.
    const auto twice = once->Clone();
    ASSERT_TRUE(twice->ExceedsLimits(&narrow, nullptr));
    twice->ApplyLimits(&narrow, nullptr);
    ExpectHitsPointIntoExcerpt(*twice, full);
    ExpectHitsPointIntoExcerpt(*once, full);

    EXPECT_EQ(original->GetText(), full);
    EXPECT_EQ(Spans(HitsOf(*original)), (std::vector<Span>{{50, 4}, {150, 4}}));
    for (const auto& hit : HitsOf(*original)) {
        EXPECT_EQ(hit->GetShift(), 0);
        EXPECT_EQ(hit->GetPosition(), 1000 + hit->GetStart());
    }
    // The position in the file can still be worked out after two rounds: text offset 1000 plus
    // start plus shift.
    for (const auto& hit : HitsOf(*twice))
        EXPECT_EQ(hit->GetPosition(), 1000 + hit->GetStart() + hit->GetShift());
}

TEST(TextLine, LimitsWithinTheLengthChangeNothing)
{
    const auto hits = MakeHits({{2, 3}});
    const auto line = MakeLine(u"short text", kNoLengthLimit, &hits);
    // "short text" has exactly ten characters, so it sits on the limit and counts as within it.
    FakeLimits limits(10, 10);
    EXPECT_FALSE(line->ExceedsLimits(&limits, nullptr));
    EXPECT_EQ(line->ApplyLimits(&limits, nullptr), S_OK);
    EXPECT_EQ(line->GetText(), u"short text");
    EXPECT_EQ(Spans(HitsOf(*line)), (std::vector<Span>{{2, 3}}));
}

TEST(TextLine, CloneCopiesFieldsAndSharesHits)
{
    const auto hits = MakeHits({{1, 1}});
    const auto line = std::make_shared<CTextLine>(kLineNumber, kAltLineNumber, u"text", kNoLengthLimit, 7, &hits);
    line->SetFlagged(true);
    const auto clone = line->Clone();
    EXPECT_EQ(clone->GetText(), u"text");
    EXPECT_EQ(clone->GetLineNumber(), kLineNumber);
    EXPECT_EQ(clone->GetAltLineNumber(), kAltLineNumber);
    EXPECT_EQ(clone->GetColumnOffset(), 7);
    EXPECT_TRUE(clone->IsFlagged());
    // Each line has its own manager, yet the hit inside is the same object.
    EXPECT_NE(clone->GetHitListMgr(), line->GetHitListMgr());
    EXPECT_EQ(HitsOf(*clone)[0], hits[0]);

    const auto plain = MakeLine(u"text", kNoLengthLimit, nullptr);
    // A line without hits passes the shared empty manager on to its clone and makes no new one.
    EXPECT_EQ(plain->Clone()->GetHitListMgr(), SharedEmptyHitListMgr());
}

TEST(TextLine, PlainLineAnswers)
{
    const auto line = MakeLine(u"abc", kNoLengthLimit, nullptr);
    EXPECT_EQ(line->GetSurrounding(), nullptr);
    EXPECT_FALSE(line->IsFileNameLine());
    EXPECT_FALSE(line->IsFlagged());
    EXPECT_TRUE(std::make_shared<CTextLine>(kFileNameLineNumber, kNoLineNumber, u"name", kNoLengthLimit, 0, nullptr)
                    ->IsFileNameLine());

    // The usage counts the room the string has reserved, not its length, so an equal string made
    // here supplies that figure.
    const CStringW text = u"abc";
    EXPECT_EQ(line->GetMemoryUsage(), 64 + 2 * text.GetAllocLength() + 10 + 36);
}

}  // namespace

// The exports as a host meets them: through the shared libraries and the public headers alone.

#include <gtest/gtest.h>

#include <string>

#include "Prefhold.h"
#include "platform/LastError.h"
#include "support/HostLog.h"
#include "wordmill/Error.h"
#include "wordmill/SearchLine.h"
#include "wordmill/Wordmill.h"

namespace {

// Each UTF-16 unit is cut to one char, so only ASCII survives: U+3072 would come out as 0x72, the
// letter r. The log text compared below is ASCII.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// A line as a host source hands it to the line manager: text, number and a match.
class CHostSearchLine final : public INTERNAL_IFC::ISearchLine {
public:
    // The text is stored twice: `record_` backs `TextRecord()`, while `text_` supplies the lengths
    // and the text for `GetTextLine()`.
    CHostSearchLine(int lineNumber, const CStringW& text) : lineNumber_(lineNumber), record_(text), text_(text) {}

    int GetLineNumber() override { return lineNumber_; }
    void SetLineNumber(int lineNumber) override { lineNumber_ = lineNumber; }
    int GetAltLineNumber() override { return kNoLineNumber; }
    // The value is dropped, so `GetAltLineNumber()` keeps answering `kNoLineNumber`.
    void SetAltLineNumber(int) override {}
    std::shared_ptr<CStringX> Reset() override { return nullptr; }
    std::shared_ptr<CStringX> GetTextRecord() override { return nullptr; }
    // Each call builds a new line from the stored text and the current number, with no alternative
    // number, column offset 0 and no hits. Only the length limit comes from the caller.
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetTextLine(int maxLength) override
    {
        return WORDMILL::CreateTextLine(lineNumber_, kNoLineNumber, text_, maxLength, 0, nullptr);
    }
    bool HasHits() override { return false; }
    std::shared_ptr<CTextLineHits> GetHitList(bool) override { return nullptr; }
    void SetMatchState(int state) override { state_ = state; }
    int GetMatchState() override { return state_; }
    bool GetFlag() override { return true; }
    void SetOffset(LONGLONG) override {}
    LONGLONG GetOffset() override { return 0; }
    // The start offset is fixed at 0, so the end offset equals the text length in UTF-16 units,
    // not in bytes.
    LONGLONG GetEndOffset() override { return text_.GetLength(); }
    std::shared_ptr<ISearchLine> Clone() override { return nullptr; }
    void Compact() override {}
    void CopyFrom(const std::shared_ptr<ISearchLine>&) override {}
    bool IsFileNameLine() override { return false; }
    int GetTextLength() override { return text_.GetLength(); }
    CStringX& TextRecord() override { return record_; }
    CTextLineHits& HitList() override { return hits_; }
    CTextLineHits* FindHitList() override { return nullptr; }

private:
    int lineNumber_;
    int state_ = LineStatus::Match;
    CStringX record_;
    CStringW text_;
    CTextLineHits hits_;
};

TEST(Exports, TextLineKeepsNumbersTextAndHits)
{
    CTextLineHits hits;
    // `beta` starts at character 6 and is 4 long. The third argument is added to the start, which
    // gives the position 100 + 6 = 106 checked at the end.
    hits.push_back(CreateTextLineHit(6, 4, 100, nullptr, kNoTermId));
    const auto line = WORDMILL::CreateTextLine(7, 70, u"alpha beta gamma", kNoLengthLimit, 3, &hits);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetText(), u"alpha beta gamma");
    EXPECT_EQ(line->GetLineNumber(), 7);
    EXPECT_EQ(line->GetAltLineNumber(), 70);
    EXPECT_EQ(line->GetColumnOffset(), 3);
    CTextLineHits copied;
    // The return value is the number of hits. The assertion stops the test before `copied[0]`
    // could be read from an empty list.
    ASSERT_EQ(line->GetHitListMgr()->GetHits(copied), 1);
    EXPECT_EQ(copied[0], hits[0]) << "the hit is shared, not copied";
    EXPECT_EQ(copied[0]->GetPosition(), 106);
}

TEST(Exports, LineListStopsAtItsLimit)
{
    const auto list = WORDMILL::CreateLinelist(2);
    // The add that goes over the limit reports `S_OK` as well, although its line is dropped: after
    // 1, 2, 3 the count is 2 and the last line is 2. A caller learns that the list is full from
    // `IsAccepting()`, not from the result of `AddLine()`.
    for (int number = 1; number <= 3; ++number)
        EXPECT_EQ(list->AddLine(WORDMILL::CreateTextLine(number, kNoLineNumber, u"x", kNoLengthLimit, 0, nullptr)),
                  S_OK);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_FALSE(list->IsAccepting());
    EXPECT_EQ(list->GetLast()->GetLineNumber(), 2);
}

TEST(Exports, LineManagerCollectsAFoundLineWithItsNeighbours)
{
    const auto list = WORDMILL::CreateLinelist(100);
    // The manager receives a raw pointer to the list. `list` is declared first and so is destroyed
    // after `mgr`. The two ones ask for one line of context before the match and one after it.
    const auto mgr = WORDMILL::CreateLineMgr(list.get(), 1, 1, kNoLengthLimit);
    mgr->AddLine(1, 0, u"one");
    mgr->AddFoundLine(std::make_shared<CHostSearchLine>(2, u"two"), 0);
    mgr->AddLine(3, 0, u"three");
    mgr->AddLine(4, 0, u"four");
    mgr->Flush();

    // Only the found line is an entry of the list. Its neighbours are reached through
    // `GetSurrounding()`.
    ASSERT_EQ(list->GetCount(), 1);
    const auto found = list->GetAt(0);
    EXPECT_EQ(found->GetText(), u"two");
    EXPECT_EQ(found->GetLineNumber(), 2);
    auto* surrounding = found->GetSurrounding();
    ASSERT_NE(surrounding, nullptr);
    ASSERT_EQ(surrounding->GetLinesBefore()->GetCount(), 1);
    EXPECT_EQ(surrounding->GetLinesBefore()->GetAt(0)->GetText(), u"one");
    ASSERT_EQ(surrounding->GetLinesAfter()->GetCount(), 1);
    EXPECT_EQ(surrounding->GetLinesAfter()->GetAt(0)->GetText(), u"three");
}

TEST(Exports, SearchTermsAreSharedByKeyAndNumberedInOrder)
{
    const auto provider = WORDMILL::CreateSearchTermProvider();
    const auto first = provider->GetSearchTerm(u"R1", u"alpha");
    const auto second = provider->GetSearchTerm(u"R2", u"beta");
    // The key alone decides: asking for R1 again returns the first object, and the differing text
    // is ignored. Indexes follow the order in which new keys arrive, R1 as 0 and R2 as 1.
    EXPECT_EQ(provider->GetSearchTerm(u"R1", u"other text"), first);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_EQ(first->GetState(), HitStatus::Confirmed);

    const auto mgr = WORDMILL::CreateSearchTermMgr();
    EXPECT_EQ(mgr->AddTerm(u"R1", u"alpha")->GetIndex(), 0) << "every manager numbers from 0";
}

TEST(Exports, LanguageServiceIsOneForTheProcess)
{
    std::shared_ptr<INTERNAL_IFC::ILanguageService> first;
    std::shared_ptr<INTERNAL_IFC::ILanguageService> second;
    EXPECT_EQ(WORDMILL::CreateLanguageService(&first), S_OK);
    EXPECT_EQ(WORDMILL::CreateLanguageService(&second), S_OK);
    ASSERT_TRUE(first);
    // Pointer equality shows that both calls hand out the same object, so whatever one caller
    // changes in it is seen by the others.
    EXPECT_EQ(first, second);
    CStringW languages;
    EXPECT_EQ(first->Detect(u"ひらがなとカタカナ", &languages), S_OK);
    EXPECT_EQ(languages, u"+ja");
    // Hangul counts as CJK text, so the answer is false.
    EXPECT_FALSE(first->IsNonCJKQuery(u"한국어"));
}

TEST(Exports, LongPathPrefixNormalisesDrivePaths)
{
    CStringW result;
    // Slashes become backslashes and `docs\..` is folded away before the prefix goes on. Windows
    // takes a path behind `\\?\` literally, so dots left in it would no longer be resolved.
    EXPECT_EQ(WORDMILL::AddLongPathPrefix(u"C:/docs/../notes/a.txt", &result), S_OK);
    EXPECT_EQ(result, u"\\\\?\\C:\\notes\\a.txt");
}

TEST(Exports, PublicHeadersNeedNothingHidden)
{
    CStringX record(CStringA("narrow text"));
    EXPECT_EQ(record.GetWideText(), u"narrow text");
    EXPECT_EQ(record.GetCodePage(), CStringX::kAnsiCodePage) << "the record keeps both forms";
    try {
        // `FAIL()` is reached only if nothing is thrown. The catch block then checks that result,
        // context and line number arrive as they were passed in.
        ThrowIfFailed(E_ACCESSDENIED, u"Opening the host's file", 12);
        FAIL() << "no exception";
    } catch (const CCP_Exception& e) {
        EXPECT_EQ(e.GetHResult(), E_ACCESSDENIED);
        EXPECT_EQ(e.GetContext(), u"Opening the host's file");
        EXPECT_EQ(e.GetLine(), 12);
    }
}

TEST(Exports, FailureAtABoundaryReachesTheHostsLog)
{
    // The log is emptied first, so the single entry counted below can only come from the call
    // under test.
    const auto log = test_support::EmptiedHostLog();
    ASSERT_TRUE(log) << "the host's log is reached through service 2";
    // The entry's text includes the thread's last error. Clearing it here is what makes the
    // `(0x0)` in `head` predictable.
    SetLastError(ERROR_SUCCESS);
    // The preset value shows that a failing call leaves its output alone. The path is refused
    // because it is relative.
    CStringW result = u"unchanged";
    EXPECT_EQ(WORDMILL::AddLongPathPrefix(u"docs\\a.txt", &result), MakeHResult(0x80040621));
    EXPECT_EQ(result, u"unchanged");

    const auto entries = log->GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, PREFHOLD::LogEntryKind::Error);
    EXPECT_EQ(entries[0].result, MakeHResult(0x80040621));
    // The line is where the path check throws; everything else is fixed text.
    const std::string text = Narrow(entries[0].text);
    const std::string head = "ERROR: Validating path format for: docs\\a.txt failed\r\n\r\n0x80040621 (0x0) - :";
    const std::string tail = " - LongPath.cpp";
    // This check must come before the `substr` calls: the sizes are unsigned, so a shorter text
    // would make the subtractions wrap. Being strictly greater also leaves at least one character
    // for the line number.
    ASSERT_GT(text.size(), head.size() + tail.size()) << text;
    EXPECT_EQ(text.substr(0, head.size()), head) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
    const std::string line = text.substr(head.size(), text.size() - head.size() - tail.size());
    // What remains between head and tail must be digits only. A text ending in `- :57 -
    // LongPath.cpp` would leave `57`, so the test holds when the throwing line moves.
    EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << text;
}

}  // namespace

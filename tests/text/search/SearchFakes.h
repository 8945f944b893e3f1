#pragma once
// The host's side of a content search, as small as the tests need: a searcher that takes the lines
// holding a word (recording a confirmed hit on lines that collect), line options, an interpreter of
// scripted lines with alternate numbers, and a way to read back what a line list collected.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Wordmill/interpret/text/DataInterpreterConfig.h"
#include "Wordmill/linelist/LineList.h"
#include "wordmill/ContentSearch.h"
#include "wordmill/DataInterpreter.h"
#include "wordmill/Hits.h"
#include "wordmill/LineMgr.h"
#include "wordmill/Progress.h"
#include "wordmill/SearchLine.h"

namespace search_fakes {

inline std::shared_ptr<CDataInterpreterConfig> Config(int maxLineLength = kDefaultMaxLineLength)
{
    return std::make_shared<CDataInterpreterConfig>(7, false, maxLineLength, true, false, ItemCacheMaker());
}

class Options final : public INTERNAL_IFC::ISearchContentOptions {
public:
    Options(int before, int after) : before_(before), after_(after) {}
    int GetLinesBefore() override { return before_; }
    int GetLinesAfter() override { return after_; }
    int GetMaxLineLength() override { return kNoLengthLimit; }
    int IsTextKeepingOff() override { return 0; }

private:
    int before_;
    int after_;
};

class Searcher final : public INTERNAL_IFC::IContentSearcher, public INTERNAL_IFC::IRunningStatus {
public:
    explicit Searcher(std::u16string word) : word_(std::move(word)) {}

    HRESULT MatchLine(const CStringW&, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        const auto text = line->TextRecord().GetWideText().view();
        matchedNumbers.push_back(line->GetLineNumber());
        seenTexts.emplace_back(text);
        const size_t at = takeEvery ? 0 : text.find(word_);
        if ((word_.empty() && !takeEvery) || at == std::u16string_view::npos)
            return S_FALSE;
        const size_t length = takeEvery ? text.size() : word_.size();
        if (line->GetFlag())
            line->HitList().push_back(std::make_shared<CTextLineHit>(line->GetOffset() + static_cast<LONGLONG>(at),
                                                                     static_cast<int>(at), static_cast<int>(length), 0,
                                                                     kNoTermId, nullptr, HitStatus::Confirmed));
        matched = true;
        if (keepFound)
            keptLines.push_back(line);
        if (keepParts) {
            keptRecords.push_back(line->GetTextRecord());
            keptHitLists.push_back(line->GetHitList(true));
        }
        if (line->GetLineNumber() >= stopMatchingAt)
            wantsMore = false;
        return S_OK;
    }
    bool HasMatch() override { return matched; }
    bool IsFileMatched() override { return matched; }
    void BeginFile() override
    {
        ++begins;
        matched = false;
        wantsMore = true;
    }
    void EndFile(int lastLineNumber) override { lastLines.push_back(lastLineNumber); }
    void FinishLines(INTERNAL_IFC::ILineList*) override { ++finishes; }
    bool WantsMoreLines() override { return wantsMore; }
    bool WantsDefaultPass() override { return wantsDefaultPass; }
    bool SkipBinaryCheck() override { return skipBinaryCheck; }
    bool TryAllCandidates() override { return tryAll; }
    CStringW GetNameLineForPath(const CStringW&) override { return nameLine; }
    CStringW GetNameLine(const std::shared_ptr<INTERNAL_IFC::IContainerItem>&) override { return nameLine; }
    bool IsStopped() override { return stopped; }
    bool IsQuiet() override { return quiet; }
    void SetFileState(int state) override { fileState = state; }
    bool ReportsWrappedLines() override { return reportsWrapped; }
    bool IsCancelled() override
    {
        ++cancelChecks;
        return stopped;
    }

    // Every line with text is taken, its whole text one hit.
    bool takeEvery = false;
    // WantsMoreLines turns false once a line of this number or later matched.
    int stopMatchingAt = INT_MAX;
    bool wantsDefaultPass = false;
    bool skipBinaryCheck = false;
    bool tryAll = true;
    bool stopped = false;
    bool quiet = false;
    bool reportsWrapped = false;
    // The lines taken are kept, as a host may keep them.
    bool keepFound = false;
    // Only the text record and the hit list of each line taken are kept, without the line.
    bool keepParts = false;
    CStringW nameLine;

    std::vector<std::shared_ptr<INTERNAL_IFC::ISearchLine>> keptLines;
    std::vector<std::shared_ptr<CStringX>> keptRecords;
    std::vector<std::shared_ptr<CTextLineHitList<CTextLineHitPtr>>> keptHitLists;
    std::vector<int> matchedNumbers;
    std::vector<std::u16string> seenTexts;
    std::vector<int> lastLines;
    int begins = 0;
    int finishes = 0;
    int fileState = 0;
    int cancelChecks = 0;
    bool matched = false;

private:
    std::u16string word_;
    bool wantsMore = true;
};

// Takes the lines holding a word and records nothing but their number, so that every allocation
// made during a search is the text object's or the found lines'.
//
// Given a delay, it decides its lines later, as an expression over the whole file does: every line is
// taken pending and held, and decided (a match when it holds the word) once that many lines came
// after it; the rest at the end of the file.
class CountingSearcher final : public INTERNAL_IFC::IContentSearcher, public INTERNAL_IFC::IRunningStatus {
public:
    explicit CountingSearcher(std::u16string word, size_t delay = 0) : word_(std::move(word)), delay_(delay)
    {
        held_.reserve(delay + 1);
    }
    HRESULT MatchLine(const CStringW&, const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        if (delay_ == 0)
            return Holds(*line) ? S_OK : S_FALSE;
        line->SetMatchState(LineStatus::Pending);
        held_.push_back(line);
        if (held_.size() > delay_) {
            Decide(*held_.front());
            held_.erase(held_.begin());
        }
        return S_OK;
    }
    bool HasMatch() override { return found > 0; }
    bool IsFileMatched() override { return found > 0; }
    void BeginFile() override { found = 0; }
    void EndFile(int lastLineNumber) override
    {
        ended.push_back(lastLineNumber);
        for (const auto& line : held_)
            Decide(*line);
        held_.clear();
    }
    void FinishLines(INTERNAL_IFC::ILineList*) override {}
    bool WantsMoreLines() override { return true; }
    bool WantsDefaultPass() override { return false; }
    bool SkipBinaryCheck() override { return false; }
    bool TryAllCandidates() override { return true; }
    CStringW GetNameLineForPath(const CStringW&) override { return {}; }
    CStringW GetNameLine(const std::shared_ptr<INTERNAL_IFC::IContainerItem>&) override { return {}; }
    bool IsStopped() override { return false; }
    bool IsQuiet() override { return false; }
    void SetFileState(int) override {}
    bool ReportsWrappedLines() override { return false; }
    bool IsCancelled() override { return false; }

    int found = 0;
    // The last line numbers EndFile was given, file after file.
    std::vector<int> ended;

private:
    bool Holds(INTERNAL_IFC::ISearchLine& line)
    {
        if (line.TextRecord().GetWideText().view().find(word_) == std::u16string_view::npos)
            return false;
        ++found;
        return true;
    }
    void Decide(INTERNAL_IFC::ISearchLine& line)
    {
        line.SetMatchState(Holds(line) ? LineStatus::Match : LineStatus::NoMatch);
    }

    std::u16string word_;
    size_t delay_;
    std::vector<std::shared_ptr<INTERNAL_IFC::ISearchLine>> held_;
};

struct ScriptLine {
    // A line of this number is not delivered: reading fails there.
    static constexpr int kReadFails = INT_MIN;

    int number;
    int altNumber;  // kNoLineNumber: left as the line has it
    std::u16string text;
};

// Delivers its lines in order, then the end of input.
class ScriptInterpreter final : public INTERNAL_IFC::IDataInterpreter {
public:
    explicit ScriptInterpreter(std::vector<ScriptLine> lines, bool keepText = false)
        : lines_(std::move(lines)), keepText_(keepText)
    {
    }
    HRESULT Open(const CStringW&) override
    {
        next_ = 0;
        return opens ? S_OK : E_FAIL;
    }
    HRESULT Close() override { return S_OK; }
    HRESULT GetNextLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line) override
    {
        if (next_ >= lines_.size())
            return INTERNAL_IFC::SEARCH_S_END_OF_INPUT;
        const ScriptLine& next = lines_[next_++];
        if (next.number == ScriptLine::kReadFails)
            return E_FAIL;
        line->TextRecord().SetWideText(std::u16string_view(next.text));
        line->SetLineNumber(next.number);
        if (next.altNumber != kNoLineNumber)
            line->SetAltLineNumber(next.altNumber);
        return S_OK;
    }
    bool ShouldKeepText() override { return keepText_; }
    bool ShouldReadAllLines() override { return false; }
    std::shared_ptr<INTERNAL_IFC::IDataInterpreterInfo> GetInfo() override { return nullptr; }

    // False: opening fails.
    bool opens = true;

private:
    std::vector<ScriptLine> lines_;
    bool keepText_;
    size_t next_ = 0;
};

inline std::string Narrow(const CStringW& text)
{
    return std::string(text.view().begin(), text.view().end());
}

// What a list shows, in order: "n:text" for a found line, "n-text" for the lines around it.
inline std::vector<std::string> Shown(INTERNAL_IFC::ILineList& list)
{
    std::vector<std::string> shown;
    const auto add = [&](INTERNAL_IFC::ILineList& lines, char mark) {
        for (int i = 0; i < lines.GetCount(); ++i) {
            const auto line = lines.GetAt(i);
            shown.push_back(std::to_string(line->GetLineNumber()) + mark + Narrow(line->GetText()));
        }
    };
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto line = list.GetAt(i);
        auto* around = line->GetSurrounding();
        if (around)
            add(*around->GetLinesBefore(), '-');
        shown.push_back(std::to_string(line->GetLineNumber()) + ':' + Narrow(line->GetText()));
        if (around)
            add(*around->GetLinesAfter(), '-');
    }
    return shown;
}

}  // namespace search_fakes

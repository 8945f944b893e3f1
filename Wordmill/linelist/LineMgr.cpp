#include "Wordmill/linelist/LineMgr.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Wordmill/linelist/LineList.h"
#include "Wordmill/linelist/SearchLine.h"
#include "Wordmill/linelist/TextLine.h"
#include "Wordmill/linelist/TextLineSurrounding.h"

// The parts are handed out as shared pointers into the block, each keeping all of it alive. A part
// holding such a pointer would keep itself: so the line's hit manager, which the line holds, has an
// allocation of its own.
struct CLineMgr::CFoundLineParts {
    CFoundLineParts(int linesBefore, int linesAfter) : before(linesBefore), after(linesAfter) {}

    INTERNAL_LINELIST::CLineList before;
    INTERNAL_LINELIST::CLineList after;
    std::optional<INTERNAL_LINELIST::CTextLine> line;
};

CLineMgr::CLineMgr(INTERNAL_IFC::ILineList* target, int linesBefore, int linesAfter, int maxLineLength)
    : target_(target),
      linesAfter_(std::max(linesAfter, 0)),
      linesBefore_(std::max(linesBefore, 0)),
      maxLineLength_(maxLineLength),
      ring_(static_cast<size_t>(linesBefore_))
{
}

CLineMgr::~CLineMgr()
{
    // A text that cannot be converted was reported where the conversion failed; the lines that could be
    // completed before it stay in the list.
    try {
        Flush();
    } catch (...) {
    }
}

void CLineMgr::AddLine(int lineNumber, int, const CStringW& text)
{
    const auto line = std::make_shared<CSearchLine>(lineNumber, text);
    Push({line.get(), line});
}

void CLineMgr::Push(CRingLine pushed)
{
    INTERNAL_IFC::ISearchLine* line = pushed.line;
    ring_.push_back(std::move(pushed));  // a ring without room keeps nothing
    for (auto at = afterQueue_.begin(); at != afterQueue_.end();) {
        CFoundLine& found = *at;
        auto& after = found.parts->after;
        if (found.line.get() != line)
            after.AddLine(line->GetTextLine(maxLineLength_));
        if (after.GetCount() < linesAfter_) {
            ++at;
            continue;
        }
        CFoundLine complete = std::move(found);
        at = afterQueue_.erase(at);
        SubmitFoundLine(std::move(complete));
    }
}

void CLineMgr::AddFoundLine(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& line, int columnOffset)
{
    CFoundLine found{nullptr, line, columnOffset};
    if (linesBefore_ > 0 || linesAfter_ > 0) {
        found.parts = std::make_shared<CFoundLineParts>(linesBefore_, linesAfter_);
        for (const auto& before : ring_)
            found.parts->before.AddLine(before.line->GetTextLine(maxLineLength_));
    }
    if (linesAfter_ > 0 && !line->IsFileNameLine())
        afterQueue_.push_back(std::move(found));
    else
        SubmitFoundLine(std::move(found));
}

// Found lines reach the list in the order they were found: a pending line holds back every later one.
void CLineMgr::SubmitFoundLine(CFoundLine&& found)
{
    while (!decisionQueue_.empty() && Decide(decisionQueue_.front()))
        decisionQueue_.pop_front();
    if (!decisionQueue_.empty() || !Decide(found))
        decisionQueue_.push_back(std::move(found));
}

bool CLineMgr::Decide(CFoundLine& found)
{
    const int state = found.line->GetMatchState();
    if (state == LineStatus::Pending)
        return false;
    if (state == LineStatus::Match)
        CompleteFoundLine(found);
    return true;
}

void CLineMgr::CompleteFoundLine(CFoundLine& found)
{
    auto& line = *found.line;
    const CTextLineHits* hits = line.HasHits() ? line.FindHitList() : nullptr;
    if (!found.parts)
        found.parts = std::make_shared<CFoundLineParts>(linesBefore_, linesAfter_);
    const auto& parts = found.parts;
    auto& hitLine = parts->line.emplace(line.GetLineNumber(), line.GetAltLineNumber(), line.TextRecord().GetWideText(),
                                        maxLineLength_, found.columnOffset, hits);
    if (target_)
        target_->AddLine(std::make_shared<INTERNAL_LINELIST::CTextLineSurrounding>(
            std::shared_ptr<INTERNAL_IFC::ITextLine>(parts, &hitLine),
            std::shared_ptr<INTERNAL_IFC::ILineList>(parts, &parts->before),
            std::shared_ptr<INTERNAL_IFC::ILineList>(parts, &parts->after)));
}

// Whatever was pending at the end stays unmatched; the lines found after it are completed regardless.
// Each line leaves its queue before it is completed, so that a completion that throws leaves the
// rest to the next Flush (the destructor's) and completes no line twice.
void CLineMgr::Flush()
{
    while (!decisionQueue_.empty()) {
        CFoundLine found = std::move(decisionQueue_.front());
        decisionQueue_.pop_front();
        if (found.line->GetMatchState() == LineStatus::Match)
            CompleteFoundLine(found);
    }
    while (!afterQueue_.empty()) {
        CFoundLine found = std::move(afterQueue_.front());
        afterQueue_.pop_front();
        if (found.line->GetMatchState() == LineStatus::Match)
            CompleteFoundLine(found);
    }
    ring_.clear();
}

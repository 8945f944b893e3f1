#pragma once
// A display line: a line of a file with its numbers and hits, its text cut down to a maximum length
// around the hits.

#include <memory>

#include "Wordmill/linelist/TextLineHitListMgr.h"
#include "platform/CString.h"
#include "wordmill/TextLine.h"

namespace INTERNAL_LINELIST {

// What shortening does with the hits it moves.
enum class HitRewrite {
    // Moves the hits themselves: a new line's hits, which stay shared with the search line they came
    // from so that later status changes still reach them.
    InPlace,
    // Moves copies: the hits of an existing line may be shared with the line it was cloned from, whose
    // positions must stay right.
    Detached,
};

// An excerpt of a text longer than maxLength that keeps the text around each hit, joined by "...".
// The manager's hits are moved to point into the excerpt; start + shift stays the start in the full
// line, and the file positions keep their values.
CStringW ShortenLineText(CTextLineHitListMgr& mgr, const CStringW& text, int maxLength, HitRewrite rewrite);

class CTextLine final : public INTERNAL_IFC::ITextLine {
public:
    // maxLength kNoLengthLimit keeps the whole text with its hits; 0 gives an empty text without hits;
    // another value below 1 an empty text that keeps its hits. The hits are shared with the list.
    CTextLine(int lineNumber, int altLineNumber, const CStringW& text, int maxLength, int columnOffset,
              const CTextLineHits* hits);

    CStringW GetText() override { return text_; }
    int GetLineNumber() override { return lineNumber_; }
    int GetAltLineNumber() override { return altLineNumber_; }
    int GetColumnOffset() override { return columnOffset_; }
    std::shared_ptr<INTERNAL_IFC::ITextLineHitListMgr> GetHitListMgr() override { return hits_; }
    bool IsFlagged() override { return flagged_; }
    void SetFlagged(bool flagged) override { flagged_ = flagged; }
    LONGLONG GetMemoryUsage() override;
    HRESULT ApplyLimits(ILineLimits* limits, ILineLimitScope* scope) override;
    bool ExceedsLimits(ILineLimits* limits, ILineLimitScope* scope) override;
    std::shared_ptr<INTERNAL_IFC::ITextLine> Clone() override;
    bool IsFileNameLine() override { return lineNumber_ == kFileNameLineNumber; }
    INTERNAL_IFC::ITextLineSurrounding* GetSurrounding() override { return nullptr; }
    std::u16string_view BorrowText() override { return text_.view(); }

private:
    CTextLine(const CTextLine& source);
    CTextLine& operator=(const CTextLine&) = delete;

    int lineNumber_;
    int altLineNumber_;
    CStringW text_;
    bool flagged_ = false;
    int columnOffset_;
    std::shared_ptr<CTextLineHitListMgr> hits_;
};

}  // namespace INTERNAL_LINELIST

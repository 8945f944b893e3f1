#pragma once
// A found line as the line list receives it: its display line with hits, which it answers for, and
// the lines before and after it.

#include <cstdint>
#include <memory>

#include "wordmill/LineMgr.h"

namespace INTERNAL_LINELIST {

class CTextLineSurrounding final : public INTERNAL_IFC::ITextLine, public INTERNAL_IFC::ITextLineSurrounding {
public:
    CTextLineSurrounding(std::shared_ptr<INTERNAL_IFC::ITextLine> hitLine,
                         std::shared_ptr<INTERNAL_IFC::ILineList> linesBefore,
                         std::shared_ptr<INTERNAL_IFC::ILineList> linesAfter);

    CStringW GetText() override { return hitLine_->GetText(); }
    int GetLineNumber() override { return hitLine_->GetLineNumber(); }
    int GetAltLineNumber() override { return hitLine_->GetAltLineNumber(); }
    int GetColumnOffset() override { return hitLine_->GetColumnOffset(); }
    std::shared_ptr<INTERNAL_IFC::ITextLineHitListMgr> GetHitListMgr() override { return hitLine_->GetHitListMgr(); }
    bool IsFlagged() override { return hitLine_->IsFlagged(); }
    void SetFlagged(bool flagged) override { hitLine_->SetFlagged(flagged); }
    LONGLONG GetMemoryUsage() override;
    // Hidden surroundings are cleared; visible ones get the limits of a list. The hit line is shortened
    // last and gives the result.
    HRESULT ApplyLimits(ILineLimits* limits, ILineLimitScope* scope) override;
    bool ExceedsLimits(ILineLimits* limits, ILineLimitScope* scope) override;
    // Clones of the hit line and of both lists; the flags clear.
    std::shared_ptr<INTERNAL_IFC::ITextLine> Clone() override;
    bool IsFileNameLine() override { return hitLine_->IsFileNameLine(); }
    INTERNAL_IFC::ITextLineSurrounding* GetSurrounding() override { return this; }
    std::u16string_view BorrowText() override { return hitLine_->BorrowText(); }

    std::shared_ptr<INTERNAL_IFC::ILineList> GetLinesBefore() override { return linesBefore_; }
    std::shared_ptr<INTERNAL_IFC::ILineList> GetLinesAfter() override { return linesAfter_; }
    void SetFirstFlag(bool value) override;
    bool GetFirstFlag() override { return IsSet(kFirstFlag); }
    bool HasFirstFlag() override { return IsSet(kFirstFlagWasSet); }
    void SetSecondFlag(bool value) override { Assign(kSecondFlag, value); }
    bool GetSecondFlag() override { return IsSet(kSecondFlag); }

private:
    // The host's three flags, as bits of one word.
    static constexpr int kFirstFlag = 0;
    static constexpr int kFirstFlagWasSet = 1;
    static constexpr int kSecondFlag = 2;

    bool IsSet(int bit) const { return (flags_ >> bit) & 1u; }
    void Assign(int bit, bool value);

    std::shared_ptr<INTERNAL_IFC::ITextLine> hitLine_;
    std::shared_ptr<INTERNAL_IFC::ILineList> linesBefore_;
    std::shared_ptr<INTERNAL_IFC::ILineList> linesAfter_;
    std::uint32_t flags_ = 0;
};

}  // namespace INTERNAL_LINELIST

#pragma once
// The library's search line: a pooled, refillable line handed from a source to the engines.

#include <memory>

#include "platform/CString.h"
#include "wordmill/SearchLine.h"

class CSearchLine final : public INTERNAL_IFC::ISearchLine {
public:
    // A narrow line of its own, in the ANSI code page, not collected.
    explicit CSearchLine(const CStringA& text);
    // A wide-only line of its own, not collected.
    explicit CSearchLine(const CStringW& text);
    // An empty line for a source to fill; collect: the caller collects matching lines with their hits.
    explicit CSearchLine(bool collect);
    // A wide-only line with that number as line number and alternate line number.
    CSearchLine(int lineNumber, const CStringW& text);

    int GetLineNumber() override { return lineNumber_; }
    void SetLineNumber(int lineNumber) override { lineNumber_ = lineNumber; }
    int GetAltLineNumber() override { return altLineNumber_; }
    void SetAltLineNumber(int lineNumber) override { altLineNumber_ = lineNumber; }
    std::shared_ptr<CStringX> Reset() override;
    std::shared_ptr<CStringX> GetTextRecord() override { return record_; }
    std::shared_ptr<INTERNAL_IFC::ITextLine> GetTextLine(int maxLength) override;
    bool HasHits() override { return hits_ && !hits_->empty(); }
    std::shared_ptr<CTextLineHits> GetHitList(bool create) override;
    void SetMatchState(int state) override { matchState_ = state; }
    int GetMatchState() override { return matchState_; }
    bool GetFlag() override { return collect_; }
    void SetOffset(LONGLONG offset) override { offset_ = offset; }
    LONGLONG GetOffset() override { return offset_; }
    LONGLONG GetEndOffset() override { return offset_ + record_->GetLength(); }
    std::shared_ptr<INTERNAL_IFC::ISearchLine> Clone() override;
    void Compact() override;
    void CopyFrom(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& other) override;
    bool IsFileNameLine() override { return lineNumber_ == kFileNameLineNumber; }
    int GetTextLength() override { return record_->GetLength(); }

    CStringX& TextRecord() override { return *record_; }
    CTextLineHits& HitList() override;
    CTextLineHits* FindHitList() override { return hits_.get(); }

    // Reset without handing back the record, so that refilling a pooled line changes no reference count.
    void ResetInPlace()
    {
        lineNumber_ = kUnfilledLineNumber;
        textLine_.reset();
        matchState_ = LineStatus::Match;
        if (hits_)
            hits_->ResetForNextLine();
    }
    // Whether nobody else holds the line's text record or hit list, which a reset in place would change
    // under them.
    bool KeepsItsPartsAlone() const { return record_.use_count() == 1 && (!hits_ || hits_.use_count() == 1); }

private:
    // The line number of a line that was reset and not filled yet.
    static constexpr int kUnfilledLineNumber = 0;

    CSearchLine(std::shared_ptr<CStringX> record, int lineNumber, bool collect);
    void CopyFields(const CSearchLine& source);

    std::shared_ptr<INTERNAL_IFC::ITextLine> textLine_;
    std::shared_ptr<CStringX> record_;
    int lineNumber_;
    int altLineNumber_;
    int matchState_ = LineStatus::Match;
    bool collect_;
    std::shared_ptr<CTextLineHits> hits_;
    LONGLONG offset_ = 0;
};

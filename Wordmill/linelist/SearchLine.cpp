/*
 * Keeps one line's text record, numbers, match state and hits in an object that a source can
 * refill. Reset clears the line and hands out its record for filling. GetTextLine builds a display
 * line from the record's wide text and keeps it until a reset or Compact drops it. Clone and
 * CopyFrom share CopyFields, which gives the copy a record and hit list object of its own.
 */
#include "Wordmill/linelist/SearchLine.h"

#include "Wordmill/linelist/TextLine.h"

namespace {

// Display lines made by a search line carry no hits and start at the beginning of the source line.
constexpr int kWholeLineColumn = 0;

}  // namespace

CSearchLine::CSearchLine(std::shared_ptr<CStringX> record, int lineNumber, bool collect)
    : record_(std::move(record)), lineNumber_(lineNumber), altLineNumber_(lineNumber), collect_(collect)
{
}

CSearchLine::CSearchLine(const CStringA& text) : CSearchLine(std::make_shared<CStringX>(text), kNoLineNumber, false) {}

CSearchLine::CSearchLine(const CStringW& text) : CSearchLine(std::make_shared<CStringX>(text), kNoLineNumber, false) {}

CSearchLine::CSearchLine(bool collect) : CSearchLine(std::make_shared<CStringX>(), kNoLineNumber, collect) {}

CSearchLine::CSearchLine(int lineNumber, const CStringW& text)
    : CSearchLine(std::make_shared<CStringX>(text), lineNumber, false)
{
}

std::shared_ptr<CStringX> CSearchLine::Reset()
{
    // The record's text, the alternate number and the offset keep the previous line's values until
    // they are set again.
    ResetInPlace();
    return record_;
}

std::shared_ptr<INTERNAL_IFC::ITextLine> CSearchLine::GetTextLine(int maxLength)
{
    // maxLength counts only on the call that builds the line: after GetTextLine(80),
    // GetTextLine(200) returns the same line made for 80.
    if (!textLine_)
        textLine_ = std::make_shared<INTERNAL_LINELIST::CTextLine>(lineNumber_, altLineNumber_, record_->GetWideText(),
                                                                   maxLength, kWholeLineColumn, nullptr);
    return textLine_;
}

std::shared_ptr<CTextLineHits> CSearchLine::GetHitList(bool create)
{
    if (create)
        HitList();
    return hits_;
}

CTextLineHits& CSearchLine::HitList()
{
    if (!hits_)
        hits_ = std::make_shared<CTextLineHits>();
    return *hits_;
}

std::shared_ptr<INTERNAL_IFC::ISearchLine> CSearchLine::Clone()
{
    auto copy = std::make_shared<CSearchLine>(collect_);
    copy->CopyFields(*this);
    return copy;
}

void CSearchLine::Compact()
{
    record_->FreeExtra();
    textLine_.reset();
}

void CSearchLine::CopyFrom(const std::shared_ptr<INTERNAL_IFC::ISearchLine>& other)
{
    // Null, another implementation of the interface or the line itself leaves this line unchanged.
    if (const auto* source = dynamic_cast<const CSearchLine*>(other.get()); source && source != this)
        CopyFields(*source);
}

// The display line is left alone: callers copy into a line that was just made or just reset.
void CSearchLine::CopyFields(const CSearchLine& source)
{
    *record_ = *source.record_;
    lineNumber_ = source.lineNumber_;
    altLineNumber_ = source.altLineNumber_;
    matchState_ = source.matchState_;
    collect_ = source.collect_;
    // An existing list is overwritten in place, so holders of it see the new hits.
    if (!source.hits_)
        hits_.reset();
    else if (hits_)
        *hits_ = *source.hits_;
    else
        hits_ = std::make_shared<CTextLineHits>(*source.hits_);
    offset_ = source.offset_;
}

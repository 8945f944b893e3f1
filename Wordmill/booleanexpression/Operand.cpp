#include "Wordmill/booleanexpression/Operand.h"

namespace BOOLEANEXPRESSION {

namespace {

// Appends the hits of the line's list that belong to the term (by index) to out.
void CopyHitsOfTerm(const CTextLineHits& lineHits, INTERNAL_IFC::ISearchTerm& term, CTextLineHits& out)
{
    const int index = term.GetIndex();
    for (const auto& hit : lineHits) {
        const auto& hitTerm = hit->GetTerm();
        if (hitTerm && (hitTerm.get() == &term || hitTerm->GetIndex() == index))
            out.push_back(hit);
    }
}

}  // namespace

template <typename C>
bool COperandLine<C>::TrackHits(const LinePtr& line, const String& text, LONGLONG, LONGLONG)
{
    // Released before the own-state tests: a line on which the operand takes no part leaves it
    // nothing to collect, so an earlier line's hits are never measured against this one.
    record_.reset();
    if (!this->TakesPart(*line) || this->GetLineStatus(line, text) < LineStatus::Pending)
        return false;
    if (buffer_)
        buffer_->ResetForNextLine();
    else
        buffer_ = std::make_shared<CTextLineHits>();
    if (auto* term = this->SearchTermOrNull())
        CopyHitsOfTerm(line->HitList(), *term, *buffer_);
    record_.emplace(line->GetOffset(), text.GetLength(), buffer_, this->IsNegated());
    return true;
}

template <typename C>
bool COperandLine<C>::CollectHits(CProximityMgr& target)
{
    if (!record_ || record_->GetHits()->empty())
        return false;
    target.AddOperandHits(*record_);
    return true;
}

template <typename C>
bool COperandFile<C>::TrackHits(const LinePtr& line, const String& text, LONGLONG position, LONGLONG windowStart)
{
    if (!this->TakesPart(*line))
        return false;
    while (!records_.empty() && records_.front().hits.GetLineEnd() < windowStart)
        records_.pop_front();
    if (this->GetLineStatus(line, text) < LineStatus::Pending)
        return false;
    auto hits = std::make_shared<CTextLineHits>();
    if (auto* term = this->SearchTermOrNull())
        CopyHitsOfTerm(line->HitList(), *term, *hits);
    CProximityHitList record(position, text.GetLength(), std::move(hits), this->IsNegated());
    auto combos = CProximityMgr::SplitHits(record);
    records_.push_back({std::move(record), std::move(combos)});
    return true;
}

template <typename C>
bool COperandFile<C>::CollectHits(CProximityMgr& target)
{
    for (const auto& record : records_)
        target.AddCombos(record.combos);
    return !records_.empty();
}

template class COperand<CCharFuncA>;
template class COperand<CCharFuncW>;
template class COperandLine<CCharFuncA>;
template class COperandLine<CCharFuncW>;
template class COperandFile<CCharFuncA>;
template class COperandFile<CCharFuncW>;

}  // namespace BOOLEANEXPRESSION

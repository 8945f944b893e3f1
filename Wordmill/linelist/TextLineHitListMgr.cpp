#include "Wordmill/linelist/TextLineHitListMgr.h"

#include <algorithm>

namespace INTERNAL_LINELIST {

namespace {

// The memory figure's share of one hit slot and of the manager itself.
constexpr LONGLONG kBytesPerHitSlot = 40;
constexpr LONGLONG kManagerBytes = 64;

bool HitPrecedes(const CTextLineHitPtr& a, const CTextLineHitPtr& b)
{
    if (a->GetTermId() != b->GetTermId())
        return a->GetTermId() < b->GetTermId();
    return a->GetStart() < b->GetStart();
}

int EndInLine(const CTextLineHit& hit)
{
    return hit.GetStart() + hit.GetLength();
}

// Adds an independent copy of the hit to the merged view, which holds no overlaps before and after.
// Touching hits stay apart; a hit that reaches beyond the last one keeps only what lies beyond it,
// unless it starts at or before it and so replaces it; a hit ending within the last one is dropped.
void MergeHit(CTextLineHits& merged, const CTextLineHit& hit)
{
    auto copy = std::make_shared<CTextLineHit>(hit);
    while (!merged.empty()) {
        CTextLineHit& last = *merged.back();
        const int lastEnd = EndInLine(last);
        if (lastEnd <= copy->GetStart())
            break;
        if (lastEnd >= EndInLine(*copy))
            return;
        if (last.GetStart() < copy->GetStart()) {
            copy->SetLength(EndInLine(*copy) - lastEnd);
            copy->SetStart(lastEnd);
            break;
        }
        // The replaced hit may have been cut short by the one before it, which the copy can overlap.
        merged.pop_back();
    }
    merged.push_back(std::move(copy));
}

// The hits and their count; out keeps its own status cache, which these lists do not carry.
void CopyHits(const CTextLineHits& from, CTextLineHits& out)
{
    static_cast<std::vector<CTextLineHitPtr>&>(out) = from;
    out.SetCachedHitCount(from.GetCachedHitCount());
}

}  // namespace

CTextLineHitListMgr::CTextLineHitListMgr(const CTextLineHits* hits)
{
    if (hits) {
        all_.assign(hits->begin(), hits->end());
        sorted_ = false;
        Sort();
    } else {
        merged_.emplace(CTextLineHits::HitsOnly{});
    }
}

CTextLineHitListMgr::CTextLineHitListMgr(const CTextLineHitListMgr& source)
    : all_(source.all_), merged_(source.merged_), sorted_(source.sorted_)
{
}

int CTextLineHitListMgr::GetHits(CTextLineHits& out)
{
    CopyHits(all_, out);
    return static_cast<int>(out.size());
}

int CTextLineHitListMgr::GetMergedHits(CTextLineHits& out)
{
    BuildMergedHits();
    CopyHits(*merged_, out);
    return static_cast<int>(out.size());
}

int CTextLineHitListMgr::GetHitCount(int* lastTermId)
{
    BuildMergedHits();
    const int total = static_cast<int>(merged_->size());
    if (total == 0 || merged_->front()->GetTermId() == kNoTermId)
        return total;
    if (merged_->GetCachedHitCount() != CTextLineHits::kNotCounted)
        return merged_->GetCachedHitCount();

    int previous = lastTermId ? *lastTermId : kNoTermId;
    int count = 0;
    for (const auto& hit : *merged_) {
        if (hit->GetTermId() != previous)
            ++count;
        previous = hit->GetTermId();
    }
    merged_->SetCachedHitCount(count);
    if (lastTermId)
        *lastTermId = previous;
    return count;
}

LONGLONG CTextLineHitListMgr::GetMemoryUsage()
{
    const auto slots =
        static_cast<LONGLONG>(all_.capacity()) + (merged_ ? static_cast<LONGLONG>(merged_->capacity()) : 0);
    return kBytesPerHitSlot * slots + kManagerBytes;
}

std::shared_ptr<INTERNAL_IFC::ITextLineHitListMgr> CTextLineHitListMgr::Clone()
{
    return CloneMgr();
}

std::shared_ptr<CTextLineHitListMgr> CTextLineHitListMgr::CloneMgr() const
{
    return std::shared_ptr<CTextLineHitListMgr>(new CTextLineHitListMgr(*this));
}

bool CTextLineHitListMgr::KeepStatus2Hits()
{
    if (all_.empty())
        return false;
    if (std::erase_if(all_, [](const CTextLineHitPtr& hit) { return hit->GetStatus() != HitStatus::Confirmed; }) == 0)
        return false;
    DropMergedHits();
    return true;
}

bool CTextLineHitListMgr::RemoveHitsOfTerms(const std::vector<int>& termIndexes)
{
    if (all_.empty() || !all_.RemoveHitsOfTerms(termIndexes))
        return false;
    DropMergedHits();
    return true;
}

bool CTextLineHitListMgr::IsEmpty()
{
    return all_.empty();
}

CTextLineHits& CTextLineHitListMgr::SortedHits()
{
    Sort();
    return all_;
}

void CTextLineHitListMgr::Sort()
{
    if (sorted_)
        return;
    std::sort(all_.begin(), all_.end(), HitPrecedes);
    sorted_ = true;
}

void CTextLineHitListMgr::BuildMergedHits()
{
    if (merged_)
        return;
    Sort();
    CTextLineHits& merged = merged_.emplace(CTextLineHits::HitsOnly{});
    merged.reserve(all_.size());
    for (const auto& hit : all_)
        MergeHit(merged, *hit);
    merged.shrink_to_fit();
}

const std::shared_ptr<CTextLineHitListMgr>& SharedEmptyHitListMgr()
{
    static const std::shared_ptr<CTextLineHitListMgr> empty = std::make_shared<CTextLineHitListMgr>(nullptr);
    return empty;
}

}  // namespace INTERNAL_LINELIST

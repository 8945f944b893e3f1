#pragma once
// The hits of one display line: every hit in sort order (term id, then start) and a merged view
// without overlaps, built on first use and dropped whenever the hits change.

#include <memory>
#include <optional>
#include <vector>

#include "wordmill/Hits.h"

namespace INTERNAL_LINELIST {

class CTextLineHitListMgr final : public INTERNAL_IFC::ITextLineHitListMgr {
public:
    // Null: no hits. Otherwise a copy of the list (the hits shared), sorted at once.
    explicit CTextLineHitListMgr(const CTextLineHits* hits);

    int GetHits(CTextLineHits& out) override;
    int GetMergedHits(CTextLineHits& out) override;
    int GetHitCount(int* lastTermId) override;
    LONGLONG GetMemoryUsage() override;
    std::shared_ptr<INTERNAL_IFC::ITextLineHitListMgr> Clone() override;
    bool KeepStatus2Hits() override;
    bool RemoveHitsOfTerms(const std::vector<int>& termIndexes) override;
    bool IsEmpty() override;

    std::shared_ptr<CTextLineHitListMgr> CloneMgr() const;
    // Every hit in sort order, for shortening a line's text. Whoever moves a hit drops the merged view.
    CTextLineHits& SortedHits();
    void DropMergedHits() { merged_.reset(); }

private:
    // New lists holding the same hits.
    CTextLineHitListMgr(const CTextLineHitListMgr& source);
    CTextLineHitListMgr& operator=(const CTextLineHitListMgr&) = delete;

    void BuildMergedHits();
    void Sort();

    CTextLineHits all_{CTextLineHits::HitsOnly{}};
    std::optional<CTextLineHits> merged_;
    bool sorted_ = true;
};

// The one manager without hits that every line without hits shares; never written.
const std::shared_ptr<CTextLineHitListMgr>& SharedEmptyHitListMgr();

}  // namespace INTERNAL_LINELIST

#include "Wordmill/results/PathIndex.h"

#include "Wordmill/frame/ResultItemWrapper.h"

CStringW FullPathOf(const INTERNAL_RESULT_LIST::ItemPtr& item)
{
    return CResultItemWrapper(item).GetFullPath();
}

void CPathIndex::Build(const std::vector<INTERNAL_RESULT_LIST::ItemPtr>& items)
{
    counts_.clear();
    built_ = true;
    counts_.reserve(items.size());
    for (const auto& item : items)
        Add(item);
}

bool CPathIndex::Contains(const CStringW& path) const
{
    return counts_.contains(path.str());
}

void CPathIndex::Add(const INTERNAL_RESULT_LIST::ItemPtr& item)
{
    if (built_)
        Add(FullPathOf(item));
}

void CPathIndex::Add(const CStringW& itemPath)
{
    if (built_)
        ++counts_[itemPath.str()];
}

void CPathIndex::Remove(const INTERNAL_RESULT_LIST::ItemPtr& item)
{
    if (!built_)
        return;
    const auto found = counts_.find(FullPathOf(item).str());
    if (found != counts_.end() && --found->second == 0)
        counts_.erase(found);
}

#pragma once
// How many items of a result list have each full path, so that a unique list finds a path in constant
// time. An item's path is read when it enters the index. Not locked: the list's lock guards it.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CString.h"
#include "wordmill/ResultList.h"

class CPathIndex final {
public:
    // An index is built on first use, from the items the list holds then, and kept up to date afterwards.
    bool IsBuilt() const { return built_; }
    void Build(const std::vector<INTERNAL_RESULT_LIST::ItemPtr>& items);
    // Forgets every path, for a list that was emptied.
    void Clear() { counts_.clear(); }

    bool Contains(const CStringW& path) const;
    // Count an item in or out; nothing happens while the index is not built.
    void Add(const INTERNAL_RESULT_LIST::ItemPtr& item);
    void Add(const CStringW& itemPath);
    void Remove(const INTERNAL_RESULT_LIST::ItemPtr& item);

private:
    std::unordered_map<std::u16string, int> counts_;
    bool built_ = false;
};

// The item's full path: its parent's folder text followed by its name.
CStringW FullPathOf(const INTERNAL_RESULT_LIST::ItemPtr& item);

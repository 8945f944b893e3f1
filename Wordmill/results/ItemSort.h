#pragma once
// Sorting result items, in parallel when the list is large. Not stable.

#include <cstddef>
#include <vector>

#include "wordmill/ResultList.h"

// Lists of up to this many items are sorted on the calling thread. (The parallel sorter itself stays
// on one thread up to 65536 items.)
inline constexpr std::size_t kSequentialSortMaxItems = 2048;

// Sorts the items with the comparer on up to threads threads (the calling thread and workers). When the
// comparer throws, every item is still there, in no particular order, and the first exception is
// raised again once the sort has ended.
void SortItems(std::vector<INTERNAL_RESULT_LIST::ItemPtr>& items, const INTERNAL_RESULT_LIST::ItemComparer& comparer,
               unsigned threads);

// The threads a sort may use on this machine.
unsigned SortThreadCount();

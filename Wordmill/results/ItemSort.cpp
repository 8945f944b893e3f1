#include "Wordmill/results/ItemSort.h"

#include <algorithm>
#include <atomic>
#include <boost/sort/sample_sort/sample_sort.hpp>
#include <exception>
#include <mutex>
#include <thread>

namespace {

using INTERNAL_RESULT_LIST::ItemPtr;

// Keeps the comparer's exceptions out of the sort: neither sorter survives one intact (the parallel
// one loses its buffer and the items in it). After the first failure every pair is equivalent, which
// ends the sort quickly and safely; the failure is raised once the sort is over.
class CGuardedComparer final {
public:
    explicit CGuardedComparer(const INTERNAL_RESULT_LIST::ItemComparer& comparer) : comparer_(comparer) {}

    bool operator()(const ItemPtr& a, const ItemPtr& b)
    {
        if (failed_.load(std::memory_order_relaxed))
            return false;
        try {
            return comparer_(a, b);
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = std::current_exception();
            failed_ = true;
            return false;
        }
    }

    void RethrowFailure()
    {
        std::lock_guard lock(mutex_);
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    const INTERNAL_RESULT_LIST::ItemComparer& comparer_;
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::exception_ptr failure_;
};

}  // namespace

void SortItems(std::vector<ItemPtr>& items, const INTERNAL_RESULT_LIST::ItemComparer& comparer, unsigned threads)
{
    CGuardedComparer guarded(comparer);
    // The sorters copy their comparer: every copy must share the one guard.
    const auto before = [&guarded](const ItemPtr& a, const ItemPtr& b) { return guarded(a, b); };
    if (items.size() <= kSequentialSortMaxItems || threads < 2)
        std::sort(items.begin(), items.end(), before);
    else
        boost::sort::sample_sort(items.begin(), items.end(), before, threads);
    guarded.RethrowFailure();
}

unsigned SortThreadCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

#pragma once
// The files the walk found, waiting for a worker thread. Any thread may call. Files go in and come out
// a few at a time, so that the walk and the workers seldom meet at the lock.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "Walk.h"

class CJobQueue final {
public:
    // The files the walk hands over at once.
    static constexpr std::size_t kJobsPerPush = 16;

    // Moves the jobs in and leaves jobs empty.
    void Push(std::vector<FileJob>* jobs)
    {
        if (jobs->empty())
            return;
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            jobs_.insert(jobs_.end(), std::make_move_iterator(jobs->begin()), std::make_move_iterator(jobs->end()));
            wake = waiting_ > 0 && jobs_.size() >= kJobsPerWake;
        }
        jobs->clear();
        if (wake)
            ready_.notify_one();
    }
    // No more jobs will come.
    void Close()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }
    // Waits for jobs and moves up to kJobsPerPop of them to the end of *jobs; false once the queue is
    // closed and empty.
    bool Pop(std::deque<FileJob>* jobs)
    {
        std::unique_lock lock(mutex_);
        if (jobs_.empty()) {
            ++waiting_;
            ready_.wait(lock, [this] { return closed_ || jobs_.size() >= kJobsPerWake; });
            --waiting_;
        }
        if (jobs_.empty())
            return false;
        const auto end = jobs_.begin() + static_cast<std::ptrdiff_t>(std::min(jobs_.size(), kJobsPerPop));
        jobs->insert(jobs->end(), std::make_move_iterator(jobs_.begin()), std::make_move_iterator(end));
        jobs_.erase(jobs_.begin(), end);
        // The walk wakes one worker for each batch; a worker that leaves enough behind wakes the next,
        // so that waking costs the walk one call at most.
        const bool wakeNext = waiting_ > 0 && jobs_.size() >= kJobsPerWake;
        lock.unlock();
        if (wakeNext)
            ready_.notify_one();
        return true;
    }

private:
    // A waiting worker is woken for a few files at once, not for each: waking one per file makes the
    // walk and the workers take turns on the processors, and the walk falls behind.
    static constexpr std::size_t kJobsPerWake = 16;
    // Few enough that the last files still spread over the workers.
    static constexpr std::size_t kJobsPerPop = 4;

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<FileJob> jobs_;
    std::size_t waiting_ = 0;
    bool closed_ = false;
};

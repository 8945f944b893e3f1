#pragma once
// The files the walk found, waiting for a worker thread. Any thread may call. Files go in and come out
// a few at a time, so that the walk and the workers seldom meet at the lock.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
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
            DropTaken();
            jobs_.insert(jobs_.end(), std::make_move_iterator(jobs->begin()), std::make_move_iterator(jobs->end()));
            wake = waiting_ > 0 && Left() >= kJobsPerWake;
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
    // Waits for jobs and puts up to kJobsPerPop of them in *jobs, in place of what it held; false once
    // the queue is closed and empty.
    bool Pop(std::vector<FileJob>* jobs)
    {
        jobs->clear();
        std::unique_lock lock(mutex_);
        if (Left() == 0) {
            ++waiting_;
            ready_.wait(lock, [this] { return closed_ || Left() >= kJobsPerWake; });
            --waiting_;
        }
        if (Left() == 0)
            return false;
        const auto begin = jobs_.begin() + static_cast<std::ptrdiff_t>(taken_);
        const size_t count = std::min(Left(), kJobsPerPop);
        jobs->insert(jobs->end(), std::make_move_iterator(begin),
                     std::make_move_iterator(begin + static_cast<std::ptrdiff_t>(count)));
        taken_ += count;
        // The walk wakes one worker for each batch; a worker that leaves enough behind wakes the next,
        // so that waking costs the walk one call at most.
        const bool wakeNext = waiting_ > 0 && Left() >= kJobsPerWake;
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

    // The jobs not yet taken.
    std::size_t Left() const { return jobs_.size() - taken_; }
    // Drops the jobs already taken once they are most of the store, so that the store keeps its room
    // and moves each job waiting about once.
    void DropTaken()
    {
        if (taken_ == 0 || taken_ * 2 < jobs_.size())
            return;
        jobs_.erase(jobs_.begin(), jobs_.begin() + static_cast<std::ptrdiff_t>(taken_));
        taken_ = 0;
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    // The jobs from taken_ on wait; those before it were moved out.
    std::vector<FileJob> jobs_;
    std::size_t taken_ = 0;
    std::size_t waiting_ = 0;
    bool closed_ = false;
};

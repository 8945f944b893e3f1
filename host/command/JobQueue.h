#pragma once
// The files the walk found, waiting for a worker thread. Any thread may call.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "Walk.h"

class CJobQueue final {
public:
    void Push(FileJob job)
    {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            wake = waiting_ > 0 && jobs_.size() >= kJobsPerWake;
        }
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
    // Waits for the next job; false once the queue is closed and empty.
    bool Pop(FileJob* job)
    {
        std::unique_lock lock(mutex_);
        if (jobs_.empty()) {
            ++waiting_;
            ready_.wait(lock, [this] { return closed_ || jobs_.size() >= kJobsPerWake; });
            --waiting_;
        }
        if (jobs_.empty())
            return false;
        *job = std::move(jobs_.front());
        jobs_.pop_front();
        return true;
    }

private:
    // A waiting worker is woken for a few files at once, not for each: waking one per file makes the
    // walk and the workers take turns on the processors, and the walk falls behind.
    static constexpr std::size_t kJobsPerWake = 16;

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<FileJob> jobs_;
    std::size_t waiting_ = 0;
    bool closed_ = false;
};

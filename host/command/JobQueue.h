#pragma once
// The files the walk found, waiting for a worker thread. Any thread may call.

#include <condition_variable>
#include <deque>
#include <mutex>

#include "Walk.h"

class CJobQueue final {
public:
    void Push(FileJob job)
    {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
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
        ready_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
        if (jobs_.empty())
            return false;
        *job = std::move(jobs_.front());
        jobs_.pop_front();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<FileJob> jobs_;
    bool closed_ = false;
};

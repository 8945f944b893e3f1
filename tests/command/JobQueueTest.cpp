// The queue between the walk and the workers hands files over in batches: every file must still reach
// exactly one worker, one worker alone must see them in the walk's order, and a closed queue must let
// every worker go once it is empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/command/JobQueue.h"

namespace {

// Pushes count files in batches of up to batch, then closes the queue.
void Walk(CJobQueue& queue, int count, size_t batch)
{
    std::vector<FileJob> found;
    for (int i = 0; i < count; ++i) {
        FileJob job;
        job.display = std::to_string(i);
        found.push_back(std::move(job));
        if (found.size() == batch)
            queue.Push(&found);
    }
    queue.Push(&found);
    queue.Close();
}

// Every file a worker takes, in the order it took them.
std::vector<int> Work(CJobQueue& queue)
{
    std::vector<int> taken;
    std::vector<FileJob> jobs;
    while (queue.Pop(&jobs)) {
        EXPECT_FALSE(jobs.empty());
        for (const FileJob& job : jobs)
            taken.push_back(std::stoi(job.display));
    }
    return taken;
}

TEST(JobQueue, EveryFileReachesOneWorkerAndOneWorkerKeepsTheOrder)
{
    struct Case {
        int files;
        size_t batch;
        int workers;
    };
    const Case cases[] = {
        {0, CJobQueue::kJobsPerPush, 1},    {1, CJobQueue::kJobsPerPush, 3},    {15, 1, 1},   {17, 5, 1},
        {5000, CJobQueue::kJobsPerPush, 1}, {5000, CJobQueue::kJobsPerPush, 8}, {5000, 1, 8}, {333, 7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files in batches of " << c.batch << ", " << c.workers
                                        << " workers");
        CJobQueue queue;
        std::mutex mutex;
        std::vector<std::vector<int>> taken;
        std::vector<std::thread> workers;
        for (int i = 0; i < c.workers; ++i)
            workers.emplace_back([&] {
                std::vector<int> mine = Work(queue);
                const std::lock_guard lock(mutex);
                taken.push_back(std::move(mine));
            });
        Walk(queue, c.files, c.batch);
        for (auto& worker : workers)
            worker.join();

        std::vector<int> all;
        for (const auto& mine : taken) {
            EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end()));
            all.insert(all.end(), mine.begin(), mine.end());
        }
        std::sort(all.begin(), all.end());
        std::vector<int> expected(static_cast<size_t>(c.files));
        for (int i = 0; i < c.files; ++i)
            expected[static_cast<size_t>(i)] = i;
        EXPECT_EQ(all, expected);
    }
}

}  // namespace

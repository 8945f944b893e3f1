#pragma once
// The host's progress of a piece of work as a test plays it: cancelled when the test says so, counting
// how often it was asked; it keeps no progress and makes no children.

#include <memory>

#include "wordmill/Progress.h"

namespace test_support {

class FakeProgress final : public INTERNAL_IFC::IWorkProgress {
public:
    explicit FakeProgress(bool cancelledFromStart = false) : cancelled(cancelledFromStart) {}

    bool IsCancelled() override
    {
        ++checks;
        return cancelled;
    }
    void SetProgress(int, int, int, int, int) override {}
    void SetStatus(int) override {}
    std::shared_ptr<IWorkProgress> CreateChild(std::shared_ptr<void>, std::shared_ptr<void>, int) override
    {
        return nullptr;
    }
    std::shared_ptr<IWorkProgress> CreateChildRange(int, int, std::shared_ptr<void>, std::shared_ptr<void>,
                                                    int) override
    {
        return nullptr;
    }

    bool cancelled;
    int checks = 0;
};

}  // namespace test_support

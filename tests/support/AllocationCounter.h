#pragma once
// Counts the allocations made through operator new while an instance lives on this thread.

namespace test_support {

class AllocationCounter final {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;
};

}  // namespace test_support

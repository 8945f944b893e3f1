#pragma once
// Counts the allocations, and the bytes they asked for, made through operator new while an instance
// lives on this thread.

namespace test_support {

class AllocationCounter final {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;
    long Bytes() const;
};

}  // namespace test_support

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

// While an instance lives on this thread, the allocation after the given number of others fails, as
// when memory runs out: operator new throws std::bad_alloc, the nothrow forms give null.
class AllocationFailure final {
public:
    explicit AllocationFailure(long succeeding);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;
};

}  // namespace test_support

/*
 * Replaces the global operator new and delete with forms built on malloc and free, and leads the
 * throwing and the nothrow forms through AllocateOrNull, where counting and forced failures
 * happen. The counters belong to the thread, not to an AllocationCounter object: its constructor
 * resets them and its destructor stops the counting, so nested instances would disturb each other.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;
thread_local long bytes = 0;
// Allocations left to succeed before one fails; negative: none fails.
thread_local long untilFailure = -1;

void* AllocateOrNull(std::size_t size) noexcept
{
    // Starting from 2, two requests succeed and the third finds 0 and fails, leaving -1, so later
    // ones succeed again. The failed request is not counted.
    if (untilFailure >= 0 && untilFailure-- == 0)
        return nullptr;
    if (counting) {
        ++allocations;
        bytes += static_cast<long>(size);
    }
    // malloc(0) may return null, which Allocate would take for a lack of memory.
    return std::malloc(size ? size : 1);
}

void* Allocate(std::size_t size)
{
    if (void* memory = AllocateOrNull(size))
        return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace test_support {

AllocationCounter::AllocationCounter()
{
    allocations = 0;
    bytes = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = false;
}

long AllocationCounter::Count() const
{
    return allocations;
}

long AllocationCounter::Bytes() const
{
    return bytes;
}

AllocationFailure::AllocationFailure(long succeeding)
{
    untilFailure = succeeding;
}

AllocationFailure::~AllocationFailure()
{
    untilFailure = -1;
}

}  // namespace test_support

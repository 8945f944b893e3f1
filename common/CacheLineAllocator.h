#pragma once
// An allocator whose blocks start on a cache line. The system's copy into a large buffer that starts
// just past a page boundary, as a large block from the heap does, runs at about half speed on some
// processors.

#include <cstddef>
#include <new>

inline constexpr std::size_t kCacheLineBytes = 64;

template <typename T>
struct CCacheLineAllocator {
    using value_type = T;

    CCacheLineAllocator() = default;
    template <typename U>
    explicit CCacheLineAllocator(const CCacheLineAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        return static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{kCacheLineBytes}));
    }
    void deallocate(T* block, std::size_t) noexcept { ::operator delete (block, std::align_val_t{kCacheLineBytes}); }

    template <typename U>
    bool operator==(const CCacheLineAllocator<U>&) const noexcept
    {
        return true;
    }
};

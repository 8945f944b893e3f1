#pragma once
// An allocator whose blocks start on a cache line. The system's copy into a large buffer that starts
// just past a page boundary, as a large block from the heap does, runs at about half speed on some
// processors. Its buffers are written before they are read: an element made without a value is left
// as the allocation gives it, so that growing a buffer neither fills it nor touches its pages.

#include <cstddef>
#include <new>
#include <utility>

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
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const CCacheLineAllocator<U>&) const noexcept
    {
        return true;
    }
};

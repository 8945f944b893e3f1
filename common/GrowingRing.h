#pragma once
// A first-in first-out queue in one ring of storage that doubles when it is full and never shrinks, so
// that a queue filled and emptied over and over, once a line, allocates only while it grows.

#include <algorithm>
#include <cstddef>
#include <utility>

#include <boost/circular_buffer.hpp>

template <typename T>
class CGrowingRing final {
public:
    using iterator = typename boost::circular_buffer<T>::iterator;

    bool empty() const { return ring_.empty(); }
    std::size_t size() const { return ring_.size(); }
    T& front() { return ring_.front(); }
    void pop_front() { ring_.pop_front(); }
    void push_back(T&& item)
    {
        if (ring_.full())
            ring_.set_capacity(std::max(kFirstCapacity, 2 * ring_.capacity()));
        ring_.push_back(std::move(item));
    }
    // Keeps the storage.
    void clear() { ring_.clear(); }
    iterator begin() { return ring_.begin(); }
    iterator end() { return ring_.end(); }

private:
    static constexpr std::size_t kFirstCapacity = 16;

    boost::circular_buffer<T> ring_;
};

/*
 * Fills its storage in order, then overwrites the oldest element in place, with head_ marking
 * where the oldest sits so that the order can be restored on reading.
 */
#pragma once

#include <algorithm>
#include <cassert>
#include <vector>

namespace kelvra {

/// Keeps the latest `capacity` elements. Appending never allocates.
template <class T>
class RingBuffer final {
public:
    explicit RingBuffer(std::size_t capacity) : capacity_(capacity) {
        assert(capacity >= 1);
        storage_.reserve(capacity);
    }

    void append(const T& element) {
        if (storage_.size() < capacity_) {
            storage_.push_back(element);
        } else {
            storage_[head_] = element;
            head_ = (head_ + 1) % capacity_;
        }
    }

    [[nodiscard]] std::size_t count() const { return storage_.size(); }

    /// Oldest first.
    [[nodiscard]] std::vector<T> elements() const {
        std::vector<T> elements(storage_.size());
        // With a capacity of 3, appending a, b, c, d leaves d, b, c and a head_ of 1, which comes
        // out as b, c, d.
        std::ranges::rotate_copy(storage_, storage_.begin() + head_, elements.begin());
        return elements;
    }

private:
    std::size_t capacity_;
    std::vector<T> storage_;
    std::size_t head_ = 0;
};

} // namespace kelvra

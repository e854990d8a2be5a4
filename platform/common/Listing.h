#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace kelvra {

/// Answers one of `ProcessTable`'s listings: copies the entries that fit and returns their size in bytes, or the size
/// of all entries when the buffer is empty.
template <class Entry>
[[nodiscard]] std::size_t fillListing(std::span<Entry> buffer, const std::vector<Entry>& entries) {
    const std::size_t count = std::min(entries.size(), buffer.size());
    std::copy_n(entries.begin(), count, buffer.begin());
    return (buffer.empty() ? entries.size() : count) * sizeof(Entry);
}

} // namespace kelvra

/*
 * Keeps a set of categories as one bit each in a single integer, so inserting a category twice
 * changes nothing.
 */
#pragma once

#include "KelvraCore/monitoring/SensorCategory.h"

#include <initializer_list>

namespace kelvra {

class SensorCategorySet final {
public:
    constexpr SensorCategorySet() = default;
    constexpr SensorCategorySet(std::initializer_list<SensorCategory> categories) {
        for (const SensorCategory category : categories)
            insert(category);
    }

    constexpr void insert(SensorCategory category) { bits_ |= bit(category); }
    [[nodiscard]] constexpr bool contains(SensorCategory category) const { return (bits_ & bit(category)) != 0; }
    bool operator==(const SensorCategorySet&) const = default;

private:
    // The enumerator's position is the shift: `gpu` is 1, so its bit is 2, and {cpu, gpu} gives 3.
    static constexpr unsigned bit(SensorCategory category) { return 1U << static_cast<unsigned>(category); }

    unsigned bits_ = 0;
};

} // namespace kelvra

#pragma once

#include <span>
#include <string_view>

namespace kelvra {

/// Feeds any bytes to one of the readers of outside input, and uses what that accepts as the programs would.
struct FuzzTarget {
    /// Also names its folder in `inputs/`, which holds sound inputs and every one that has ever shown a fault.
    std::string_view name;
    /// Refusing the bytes with a `DecodingError` is in order. Any other exception, like a crash, is a fault.
    void (*read)(std::string_view bytes);

    /// Throws for a fault. False when the bytes were refused with a `DecodingError`.
    bool run(std::string_view bytes) const;
};

[[nodiscard]] std::span<const FuzzTarget> fuzzTargets();

} // namespace kelvra

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvra {

/// Turns the bytes of a key into a number and back, by the key's data type.
struct SMCCodec {
    /// Empty for an unknown type or too few bytes. Bytes left over are ignored.
    [[nodiscard]] static std::optional<double> decode(std::span<const std::uint8_t> bytes, std::string_view dataType);

    /// Rounds and clamps to what the type holds. Empty for a type that is not writable or not of that size, and for a
    /// value that is not finite unless the type is "flt ".
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> encode(double value, std::string_view dataType,
                                                                         std::size_t size);
};

} // namespace kelvra

#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvra {

template <class T>
struct ClosedRange {
    T lower;
    T upper;

    /// False for NaN.
    [[nodiscard]] constexpr bool contains(T value) const { return lower <= value && value <= upper; }
    bool operator==(const ClosedRange&) const = default;
};

template <class T>
[[nodiscard]] constexpr T clamped(T value, ClosedRange<T> range) {
    return std::min(std::max(value, range.lower), range.upper);
}

/// The nearest whole number, halves away from zero. Values beyond the integer range stop at its ends, and NaN gives 0.
/// This is the one way from a double to an integer: to cut or to floor, pass `std::trunc(x)` or `std::floor(x)`.
[[nodiscard]] std::int64_t roundedToInteger(double value);

/// As `roundedToInteger`, stopping at the ends of `int`.
[[nodiscard]] int roundedToInt(double value);

/// The shortest text that reads back as the same value, with a fraction part: "12.0", "0.35", "1e+300", "nan", "-inf".
[[nodiscard]] std::string shortestDecimal(double value);

/// The number that is the whole text, written without regard to the locale.
template <class T>
[[nodiscard]] std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end ? std::optional(value) : std::nullopt;
}

} // namespace kelvra

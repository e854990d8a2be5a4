#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kelvra {

/// Specialised for an enumeration that is stored as text, with `static constexpr std::array texts{...}` in the order of
/// its cases.
template <class Enum>
struct RawValues;

template <class Enum>
concept HasRawValues = requires {
    RawValues<Enum>::texts;
};

template <HasRawValues Enum>
inline constexpr auto allCases = [] {
    std::array<Enum, RawValues<Enum>::texts.size()> cases{};
    for (std::size_t index = 0; index < cases.size(); ++index)
        cases[index] = static_cast<Enum>(index);
    return cases;
}();

template <HasRawValues Enum>
[[nodiscard]] constexpr std::string_view rawValue(Enum value) {
    return RawValues<Enum>::texts[static_cast<std::size_t>(value)];
}

template <HasRawValues Enum>
[[nodiscard]] constexpr std::optional<Enum> fromRawValue(std::string_view text) {
    for (const Enum value : allCases<Enum>)
        if (rawValue(value) == text)
            return value;
    return std::nullopt;
}

} // namespace kelvra

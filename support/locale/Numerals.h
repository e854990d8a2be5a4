#pragma once

#include <string_view>

namespace kelvra {

/// Whether every character of the UTF-8 text stands for a number in some script: "42", "٤٢", "½". True for no text.
[[nodiscard]] bool hasOnlyNumerals(std::string_view text);

} // namespace kelvra

#pragma once

#include <string_view>

namespace kelvra {

/// Whether `first` comes before `second` in a list for the user: by the locale's alphabet, "Core 2" before "Core 10".
[[nodiscard]] bool sortsBefore(std::string_view first, std::string_view second);

} // namespace kelvra

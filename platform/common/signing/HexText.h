#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvra {

/// Keys and signatures are written in lower-case hexadecimal.
[[nodiscard]] std::string hexText(std::span<const std::uint8_t> bytes);
/// False unless the text fills the bytes exactly.
[[nodiscard]] bool parseHex(std::string_view text, std::span<std::uint8_t> bytes);

} // namespace kelvra

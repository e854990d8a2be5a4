#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvra {

/// The bytes as valid UTF-8: each invalid sequence becomes the replacement character.
[[nodiscard]] std::string validUTF8(std::string_view bytes);

/// The number of code points in valid UTF-8.
[[nodiscard]] std::size_t characterCount(std::string_view text);

[[nodiscard]] std::string_view trimmed(std::string_view text, std::string_view characters = " \t\r\n");

/// The pieces between the separators, empty ones included.
[[nodiscard]] std::vector<std::string_view> split(std::string_view text, char separator);

/// An empty `pattern` matches nothing.
[[nodiscard]] std::string replacingAll(std::string_view text, std::string_view pattern, std::string_view replacement);

/// Lowers the ASCII letters only, whatever the locale.
[[nodiscard]] std::string asciiLowercased(std::string_view text);

/// The text between double quotes, with quotes, backslashes and control characters escaped by a backslash.
[[nodiscard]] std::string quotedText(std::string_view text);

} // namespace kelvra

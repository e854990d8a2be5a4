#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvra {

/// Four bytes of text as one number, the first in the most significant place.
struct SMCFourCC {
    /// Empty unless the text is exactly four bytes long.
    [[nodiscard]] static constexpr std::optional<std::uint32_t> encode(std::string_view text) {
        if (text.size() != 4)
            return std::nullopt;
        std::uint32_t code = 0;
        for (const char character : text)
            code = code << 8 | static_cast<std::uint8_t>(character);
        return code;
    }

    /// Always valid UTF-8.
    [[nodiscard]] static std::string decode(std::uint32_t code);
};

} // namespace kelvra

#pragma once

#include "smc/SMCFourCC.h"

namespace kelvra {

/// The four-character name of a value in the System Management Controller.
struct SMCKey {
    std::uint32_t code;

    constexpr explicit SMCKey(std::uint32_t code) : code(code) {}
    /// A literal of any other length does not compile.
    constexpr SMCKey(const char (&literal)[5]) : code(*SMCFourCC::encode({literal, 4})) {}

    /// Empty unless the name is exactly four bytes long.
    [[nodiscard]] static constexpr std::optional<SMCKey> named(std::string_view name) {
        const auto code = SMCFourCC::encode(name);
        return code ? std::optional(SMCKey(*code)) : std::nullopt;
    }

    [[nodiscard]] std::string name() const { return SMCFourCC::decode(code); }

    bool operator==(const SMCKey&) const = default;
};

} // namespace kelvra

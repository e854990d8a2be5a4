#pragma once

#include "support/Files.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvra {

using PublicKey = std::array<std::uint8_t, 32>;
using Signature = std::array<std::uint8_t, 64>;

/// The secret half of an Ed25519 key pair.
class SigningKey final {
public:
    [[nodiscard]] static SigningKey generate();
    /// Throws `std::runtime_error` when the file is missing or holds no key.
    [[nodiscard]] static SigningKey load(const Path& file);

    /// Writes a new file that only its owner can read. Throws `std::system_error`; an existing file is never replaced.
    void save(const Path& file) const;
    [[nodiscard]] PublicKey publicKey() const;
    [[nodiscard]] Signature sign(std::string_view message) const;

private:
    SigningKey() = default;

    std::array<std::uint8_t, 64> secret_{};
};

[[nodiscard]] bool isValidSignature(const Signature& signature, std::string_view message, const PublicKey& key);

} // namespace kelvra

#pragma once

#include "support/Files.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvra {

using PublicKey = std::array<std::uint8_t, 32>;
using Signature = std::array<std::uint8_t, 64>;
using Digest = std::array<std::uint8_t, 32>;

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

/// Makes the BLAKE2b digest of content that comes in pieces, so that signing it need not hold it in memory.
class Hasher final {
public:
    Hasher();
    ~Hasher();

    void add(std::string_view bytes);
    /// Once, after the last piece.
    [[nodiscard]] Digest finish();

private:
    struct State;

    std::unique_ptr<State> state_;
};

/// Keys and signatures are written in lower-case hexadecimal.
[[nodiscard]] std::string hexText(std::span<const std::uint8_t> bytes);
/// False unless the text fills the bytes exactly.
[[nodiscard]] bool parseHex(std::string_view text, std::span<std::uint8_t> bytes);

} // namespace kelvra

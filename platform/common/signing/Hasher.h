#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace kelvra {

using Digest = std::array<std::uint8_t, 32>;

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

} // namespace kelvra

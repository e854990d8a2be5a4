#pragma once

#include <sodium.h>

#include <stdexcept>
#include <string_view>

namespace kelvra {

// For the sources of this folder, which alone link the library.

inline void prepareSodium() {
    if (sodium_init() < 0)
        throw std::runtime_error("The cryptography library could not be started");
}

[[nodiscard]] inline const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace kelvra

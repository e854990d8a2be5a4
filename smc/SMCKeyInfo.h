#pragma once

#include <cstdint>
#include <string>

namespace kelvra {

struct SMCKeyInfo {
    /// In bytes.
    std::uint32_t size = 0;
    /// Four characters, trailing spaces included: "flt ", "ui16".
    std::string dataType;
    std::uint8_t attributes = 0;

    bool operator==(const SMCKeyInfo&) const = default;
};

} // namespace kelvra

/*
 * Converts bytes to hexadecimal text and back, two digits for each byte.
 */
#include "platform/common/signing/HexText.h"

#include <sodium.h>

namespace kelvra {

std::string hexText(std::span<const std::uint8_t> bytes) {
    std::string text(2 * bytes.size(), '0');
    // The extra 1 is for the terminating zero, which falls on the string's own.
    sodium_bin2hex(text.data(), text.size() + 1, bytes.data(), bytes.size());
    return text;
}

bool parseHex(std::string_view text, std::span<std::uint8_t> bytes) {
    // The length is compared first because a shorter text would otherwise fill only some of the
    // bytes.
    return text.size() == 2 * bytes.size() &&
           sodium_hex2bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, nullptr, nullptr) == 0;
}

} // namespace kelvra

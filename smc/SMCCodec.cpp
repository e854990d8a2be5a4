/*
 * Converts between a key's raw bytes and a double, led by the four-character data type. "flt " is
 * a little-endian float with a path of its own. The other known types are big-endian integers,
 * described by an IntegerFormat that decoding and encoding share, so a type added there works in
 * both directions unless encoding excludes it.
 */
#include "smc/SMCCodec.h"

#include "support/Numbers.h"

#include <bit>
#include <cmath>

namespace kelvra {

namespace {

constexpr std::string_view floatType = "flt ";

/// A big-endian integer, of which the lowest bits may lie behind the point.
struct IntegerFormat {
    std::size_t length;
    bool isSigned = false;
    int fractionBits = 0;

    // One byte gives 256 values: 0 to 255 unsigned, -128 to 127 signed. Lengths of up to 4 keep
    // the shift well inside 64 bits.
    [[nodiscard]] ClosedRange<std::int64_t> range() const {
        const std::int64_t count = std::int64_t{1} << (8 * length);
        return {isSigned ? -count / 2 : 0, (isSigned ? count / 2 : count) - 1};
    }
};

std::optional<IntegerFormat> integerFormat(std::string_view type) {
    if (type == "ui8 " || type == "char")
        return IntegerFormat{.length = 1};
    if (type == "si8 ")
        return IntegerFormat{.length = 1, .isSigned = true};
    if (type == "ui16")
        return IntegerFormat{.length = 2};
    if (type == "si16")
        return IntegerFormat{.length = 2, .isSigned = true};
    if (type == "ui32")
        return IntegerFormat{.length = 4};
    // The last character is a hex digit that counts the fraction bits: "fpe2" has 2 and "sp78" has
    // 8. The third character is not looked at.
    if (type.size() == 4 && (type.starts_with("fp") || type.starts_with("sp")))
        if (int bits = 0; std::from_chars(&type[3], &type[3] + 1, bits, 16).ec == std::errc())
            return IntegerFormat{.length = 2, .isSigned = type[0] == 's', .fractionBits = bits};
    return std::nullopt;
}

std::optional<double> decodeFloat(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof(float))
        return std::nullopt;
    std::uint32_t bits = 0;
    for (std::size_t index = 0; index < sizeof(float); ++index)
        bits |= std::uint32_t{bytes[index]} << (8 * index);
    // Not checked for being finite, so a NaN or an infinity reaches the caller.
    return std::bit_cast<float>(bits);
}

std::vector<std::uint8_t> encodeFloat(double value) {
    const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    std::vector<std::uint8_t> bytes(sizeof(float));
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<std::uint8_t>(bits >> (8 * index));
    return bytes;
}

} // namespace

std::optional<double> SMCCodec::decode(std::span<const std::uint8_t> bytes, std::string_view dataType) {
    if (dataType == floatType)
        return decodeFloat(bytes);
    const auto format = integerFormat(dataType);
    if (!format || bytes.size() < format->length)
        return std::nullopt;
    // Starting at -1 extends the sign: for "si16", FF FE gives -1 * 256 + 255 = -1, then -1 * 256
    // + 254 = -2.
    std::int64_t number = format->isSigned && bytes[0] >= 0x80 ? -1 : 0;
    for (const std::uint8_t byte : bytes.first(format->length))
        number = number * 256 + byte;
    // Puts the point back: 1F 40 as "fpe2" is 8000, and 8000 / 4 = 2000.
    return std::ldexp(static_cast<double>(number), -format->fractionBits);
}

std::optional<std::vector<std::uint8_t>> SMCCodec::encode(double value, std::string_view dataType, std::size_t size) {
    if (dataType == floatType)
        return size == sizeof(float) ? std::optional(encodeFloat(value)) : std::nullopt;
    const auto format = integerFormat(dataType);
    // Only the plain signed integers are refused; the signed "sp" types can be written.
    const bool isReadOnly = dataType.starts_with("si");
    if (!format || isReadOnly || size != format->length || !std::isfinite(value))
        return std::nullopt;
    // Scaled before it is clamped, as the range counts raw steps: 20000 as "fpe2" becomes 80000
    // and is held at 65535, which reads back as 16383.75.
    const std::int64_t number = clamped(roundedToInteger(std::ldexp(value, format->fractionBits)), format->range());
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<std::uint8_t>(number >> (8 * (size - 1 - index)));
    return bytes;
}

} // namespace kelvra

/*
 * Builds each SMC failure as a kind together with its message, so that the two cannot drift apart.
 * Callers pass in only the varying parts, such as a code, a key or sizes.
 */
#include "smc/SMCError.h"

#include <fmt/core.h>

namespace kelvra {

// The cast shows a negative driver code as its 32-bit pattern: -1 prints as 0xffffffff.
SMCError SMCError::openFailed(DriverReturn code) {
    return {Kind::openFailed, fmt::format("Could not open AppleSMC (0x{:x})", static_cast<std::uint32_t>(code))};
}

SMCError SMCError::callFailed(DriverReturn code) {
    return {Kind::callFailed, fmt::format("SMC call failed (0x{:x})", static_cast<std::uint32_t>(code))};
}

// The key may be "?" when the failed call was a lookup by index.
SMCError SMCError::keyNotFound(std::string_view key) {
    return {Kind::keyNotFound, fmt::format("SMC key {} does not exist on this Mac", key)};
}

// Unlike driver codes, this one is printed in decimal: 0x85 appears as 133.
SMCError SMCError::firmware(std::uint8_t code, std::string_view key) {
    return {Kind::firmware, fmt::format("SMC rejected {} with code {}", key, code)};
}

SMCError SMCError::unsupportedType(std::string_view key, std::string_view dataType) {
    return {Kind::unsupportedType, fmt::format("SMC key {} has unsupported type \"{}\"", key, dataType)};
}

SMCError SMCError::invalidSize(std::string_view key, std::size_t expected, std::size_t actual) {
    return {Kind::invalidSize, fmt::format("SMC key {} expects {} bytes, got {}", key, expected, actual)};
}

SMCError SMCError::writeNotApplied(std::string_view key) {
    return {Kind::writeNotApplied, fmt::format("SMC did not apply the write to {}", key)};
}

// The detail follows a fixed prefix, so pass just the facts, such as "fan 3, target 900 rpm".
SMCError SMCError::invalidFanData(std::string_view detail) {
    return {Kind::invalidFanData, fmt::format("Unusable fan data: {}", detail)};
}

SMCError SMCError::serviceNotFound() {
    return {Kind::serviceNotFound, "AppleSMC service not found"};
}

SMCError SMCError::notPrivileged() {
    return {Kind::notPrivileged, "Writing to the SMC requires root privileges"};
}

} // namespace kelvra

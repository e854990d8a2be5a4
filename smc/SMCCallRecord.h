/*
 * Lays out the fixed record that is bit-cast to and from the driver's raw bytes. Padding is
 * spelled out as reserved fields, and the assertions stop the build when the layout shifts.
 */
#pragma once

#include "platform/SMCService.h"

#include <cstddef>

namespace kelvra {

enum class SMCCommand : std::uint8_t { readKey = 5, writeKey = 6, keyAtIndex = 8, keyInfo = 9 };

/// Both the request and the reply of every call, in the host's byte order.
struct SMCCallRecord {
    static constexpr std::uint8_t success = 0;
    static constexpr std::uint8_t keyNotFound = 0x84;

    std::uint32_t key = 0;
    std::array<std::uint8_t, 24> reservedAfterKey{};
    std::uint32_t keyInfoSize = 0;
    std::uint32_t keyInfoType = 0;
    std::uint8_t keyInfoAttributes = 0;
    std::array<std::uint8_t, 3> reservedAfterKeyInfo{};
    std::uint8_t result = success;
    std::uint8_t status = 0;
    SMCCommand command{};
    std::uint8_t reservedAfterCommand = 0;
    std::uint32_t index = 0;
    std::array<std::uint8_t, 32> bytes{};
};

static_assert(sizeof(SMCCallRecord) == sizeof(SMCRecordBytes));
// 4 bytes of key and 24 reserved give 28; sizes, type, attributes and padding add 12 for 40; eight
// more reach 48.
static_assert(offsetof(SMCCallRecord, keyInfoSize) == 28 && offsetof(SMCCallRecord, result) == 40 &&
              offsetof(SMCCallRecord, bytes) == 48);

} // namespace kelvra

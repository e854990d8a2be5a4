/*
 * Sends raw request records to an SMCDevice over a table with a single key and checks how numbers
 * are converted to and from the bytes of their type, and that bad writes leave the table
 * unchanged.
 */
#include "platform/common/SMCDevice.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Type = SMCKeyTable::Type;

/// Has the one key "TEST".
struct OneKey final : SMCKeyTable {
    Key key;
    // Refers to the test's variable, which must outlive the device, so that the test sees writes
    // after it has handed the table over.
    double& value;

    OneKey(Type type, double& value) : key{"TEST", type}, value(value) {}
    std::span<const Key> keys() override { return {&key, 1}; }
    std::optional<double> read(std::size_t) override { return value; }
    bool write(std::size_t, double written) override {
        value = written;
        return true;
    }
};

SMCRecordBytes exchange(SMCDevice& device, std::uint8_t command, const Bytes& bytes) {
    // The key's characters go in reverse order. Byte 28 holds the value's length, byte 42 the
    // command and the bytes from 48 the value.
    SMCRecordBytes request{'T', 'S', 'E', 'T'};
    request[28] = static_cast<std::uint8_t>(bytes.size());
    request[42] = command;
    std::ranges::copy(bytes, &request[48]);
    SMCRecordBytes reply{};
    // The call succeeds even when the request is refused; the refusal is in byte 40 of the reply.
    EXPECT_EQ(device.call(2, request, reply), driverSuccess);
    return reply;
}

TEST(SMCDevice, ValuesTravelInTheFormOfTheirType) {
    // The float is little-endian, the others big-endian: -40.5 × 256 is 0xD780 as a signed number,
    // 2000 × 4 is 0x1F40, and 0x8001 must not turn negative.
    const std::tuple<Type, double, Bytes> cases[] = {{Type::flt, 1200, {0, 0, 0x96, 0x44}},
                                                     {Type::sp78, -40.5, {0xD7, 0x80}},
                                                     {Type::fpe2, 2000, {0x1F, 0x40}},
                                                     {Type::ui16, 0x8001, {0x80, 1}}};
    for (const auto& [type, number, bytes] : cases) {
        double value = 0;
        SMCDevice device(std::make_unique<OneKey>(type, value), SMCDevice::Access::privileged);
        EXPECT_EQ(exchange(device, 6, bytes)[40], 0);
        EXPECT_EQ(value, number);
        const SMCRecordBytes reply = exchange(device, 5, Bytes(bytes.size()));
        EXPECT_EQ(Bytes(&reply[48], &reply[48] + bytes.size()), bytes);
    }
}

TEST(SMCDevice, AMalformedWriteNeverReachesTheTable) {
    double value = 1;
    SMCDevice device(std::make_unique<OneKey>(Type::flt, value), SMCDevice::Access::privileged);
    // In order: a float that is not a number, two bytes for a four-byte type, and a command other
    // than the write above. The value starts at 1 so that a stray write of zeros would show.
    EXPECT_NE(exchange(device, 6, {0, 0, 0xC0, 0x7F})[40], 0) << "NaN";
    EXPECT_NE(exchange(device, 6, {0, 0})[40], 0);
    EXPECT_NE(exchange(device, 7, {0, 0, 0, 0})[40], 0);
    EXPECT_EQ(value, 1);
}

} // namespace
} // namespace kelvra

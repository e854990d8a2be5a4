#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace kelvra {

/// What a call into a driver returns; anything but `driverSuccess` is a failure.
using DriverReturn = std::int32_t;
inline constexpr DriverReturn driverSuccess = 0;
inline constexpr auto driverError = static_cast<DriverReturn>(0xE00002BC);
inline constexpr auto driverNotPrivileged = static_cast<DriverReturn>(0xE00002C1);
inline constexpr auto driverBadArgument = static_cast<DriverReturn>(0xE00002C2);

using SMCRecordBytes = std::array<std::uint8_t, 80>;

/// An open line to the System Management Controller, closed when destroyed. One call at a time.
class SMCUserClient {
public:
    virtual ~SMCUserClient() = default;
    [[nodiscard]] virtual DriverReturn call(std::uint32_t selector, const SMCRecordBytes& input,
                                            SMCRecordBytes& output) = 0;
};

/// The machine's System Management Controller. Any thread may open a user client of its own.
class SMCService {
public:
    struct Opening {
        /// Null on failure.
        std::unique_ptr<SMCUserClient> client;
        /// Why opening failed; `driverSuccess` without a client means that the machine has no such service.
        DriverReturn status = driverSuccess;
    };

    virtual ~SMCService() = default;
    [[nodiscard]] virtual Opening open() = 0;
};

} // namespace kelvra

#pragma once

#include "platform/SMCService.h"
#include "platform/common/SMCKeyTable.h"

namespace kelvra {

/// The controller's end of the record protocol: answers 80-byte records from a table of keys.
class SMCDevice final : public SMCUserClient {
public:
    /// An unprivileged client's writes end in `driverNotPrivileged` and never reach the table.
    enum class Access { unprivileged, privileged };

    SMCDevice(std::unique_ptr<SMCKeyTable> table, Access access) : table_(std::move(table)), access_(access) {}

    [[nodiscard]] DriverReturn call(std::uint32_t selector, const SMCRecordBytes& input,
                                    SMCRecordBytes& output) override;

private:
    std::unique_ptr<SMCKeyTable> table_;
    Access access_;
};

} // namespace kelvra

/*
 * Defines the one exception type for SMC failures, with a kind for code to branch on and a text to
 * show. The constructor is private, so new errors come from the named factories.
 */
#pragma once

#include "platform/SMCService.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvra {

/// Any failure in talking to the System Management Controller. `what()` is for the user.
class SMCError final : public std::runtime_error {
public:
    // callFailed carries an error status from the driver, while firmware carries a result code
    // from the controller. keyNotFound can stem from such a result too, but the fan code also
    // throws it when a key it needs is absent or yields no number.
    enum class Kind {
        openFailed,
        callFailed,
        keyNotFound,
        firmware,
        unsupportedType,
        invalidSize,
        writeNotApplied,
        invalidFanData,
        serviceNotFound,
        notPrivileged
    };

    [[nodiscard]] static SMCError openFailed(DriverReturn code);
    [[nodiscard]] static SMCError callFailed(DriverReturn code);
    [[nodiscard]] static SMCError keyNotFound(std::string_view key);
    [[nodiscard]] static SMCError firmware(std::uint8_t code, std::string_view key);
    [[nodiscard]] static SMCError unsupportedType(std::string_view key, std::string_view dataType);
    [[nodiscard]] static SMCError invalidSize(std::string_view key, std::size_t expected, std::size_t actual);
    [[nodiscard]] static SMCError writeNotApplied(std::string_view key);
    [[nodiscard]] static SMCError invalidFanData(std::string_view detail);
    [[nodiscard]] static SMCError serviceNotFound();
    [[nodiscard]] static SMCError notPrivileged();

    [[nodiscard]] Kind kind() const { return kind_; }

private:
    SMCError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}

    Kind kind_;
};

} // namespace kelvra

#pragma once

#include "platform/ServiceLink.h"

#include <optional>
#include <string>

namespace kelvra {

enum class HelperErrorCode {
    /// The helper could not open the System Management Controller.
    smcUnavailable = 1,
    /// Any other failure of a fan command or of a hand-back.
    writeFailed = 2
};

/// An error in `HelperConstants::errorDomain`.
struct HelperFailure {
    HelperErrorCode code;
    /// For the user: one sentence, without the full stop that whoever shows it adds.
    std::string message;

    bool operator==(const HelperFailure&) const = default;
};

/// The helper's answer to a fan command or a restore request: empty on success.
using CommandReply = std::optional<HelperFailure>;

[[nodiscard]] LinkMessage encodeCommandReply(const CommandReply& reply);
/// Bytes that are no reply give a `writeFailed` failure, never success.
[[nodiscard]] CommandReply decodeCommandReply(const LinkMessage& message);

} // namespace kelvra

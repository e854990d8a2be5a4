#pragma once

#include "platform/ServiceLink.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace kelvra {

/// Answered at once, whatever the fans are doing. The reply's bytes are the version text.
struct ProtocolVersionRequest {
    bool operator==(const ProtocolVersionRequest&) const = default;
};

/// Holds a fan at the speed, clamped to its limits, and counts as a heartbeat. Answered by a `CommandReply`.
struct SetTargetRequest {
    double rpm = 0;
    std::int64_t fanIndex = 0;

    bool operator==(const SetTargetRequest&) const = default;
};

/// Gives every fan back to automatic control. Answered by a `CommandReply`.
struct RestoreSystemControlRequest {
    bool operator==(const RestoreSystemControlRequest&) const = default;
};

/// All that the app can ask of the helper.
using HelperRequest = std::variant<ProtocolVersionRequest, SetTargetRequest, RestoreSystemControlRequest>;

/// Any speed, NaN included, survives bit for bit.
[[nodiscard]] LinkMessage encodeRequest(const HelperRequest& request);
/// Empty for bytes that are no request.
[[nodiscard]] std::optional<HelperRequest> decodeRequest(const LinkMessage& message);

} // namespace kelvra

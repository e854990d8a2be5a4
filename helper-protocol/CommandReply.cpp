/*
 * Carries a command's outcome over the link as text: "ok", or the error domain, the numeric code
 * and the message, parted by spaces.
 */
#include "helper-protocol/CommandReply.h"

#include "helper-protocol/HelperConstants.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

constexpr std::string_view success = "ok";

// For `writeFailed` this gives "brisko-app.helper 2 ". The closing space ends the number, so code
// 1 does not match a reply that begins with 12.
std::string failurePrefix(HelperErrorCode code) {
    return fmt::format("{} {} ", HelperConstants::errorDomain, static_cast<int>(code));
}

} // namespace

LinkMessage encodeCommandReply(const CommandReply& reply) {
    return reply ? failurePrefix(reply->code) + reply->message : LinkMessage(success);
}

CommandReply decodeCommandReply(const LinkMessage& message) {
    if (message == success)
        return std::nullopt;
    // A code missing from this list decodes as an unreadable reply.
    for (const auto code : {HelperErrorCode::smcUnavailable, HelperErrorCode::writeFailed}) {
        if (const std::string prefix = failurePrefix(code); message.starts_with(prefix))
            return HelperFailure{code, message.substr(prefix.size())};
    }
    return HelperFailure{HelperErrorCode::writeFailed, "The fan control helper's reply could not be read"};
}

} // namespace kelvra

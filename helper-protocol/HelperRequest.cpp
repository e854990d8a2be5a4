/*
 * Packs each request into a tag byte, followed only for a fan target by the raw bytes of its
 * struct. Decoding accepts exact lengths alone, so a known tag with missing or extra bytes is no
 * request.
 */
#include "helper-protocol/HelperRequest.h"

#include "support/Overloaded.h"

#include <cstring>

namespace kelvra {

namespace {

constexpr char versionTag = 'V';
constexpr char setTargetTag = 'T';
constexpr char restoreTag = 'R';

// Both ends run on one machine, so the two numbers travel as they lie in memory.
static_assert(sizeof(SetTargetRequest) == sizeof(double) + sizeof(std::int64_t));

} // namespace

LinkMessage encodeRequest(const HelperRequest& request) {
    return std::visit(Overloaded{[](ProtocolVersionRequest) { return LinkMessage{versionTag}; },
                                 [](const SetTargetRequest& target) {
                                     // 1 + 16 = 17 bytes, all set to the tag at first; the copy
                                     // then overwrites everything after the first.
                                     LinkMessage message(1 + sizeof target, setTargetTag);
                                     std::memcpy(&message[1], &target, sizeof target);
                                     return message;
                                 },
                                 [](RestoreSystemControlRequest) { return LinkMessage{restoreTag}; }},
                      request);
}

std::optional<HelperRequest> decodeRequest(const LinkMessage& message) {
    if (message == LinkMessage{versionTag})
        return ProtocolVersionRequest{};
    if (message == LinkMessage{restoreTag})
        return RestoreSystemControlRequest{};
    SetTargetRequest target;
    // The size is compared first, so `front()` is not reached for an empty message and the copy
    // below stays within bounds.
    if (message.size() != 1 + sizeof target || message.front() != setTargetTag)
        return std::nullopt;
    std::memcpy(&target, &message[1], sizeof target);
    return target;
}

} // namespace kelvra

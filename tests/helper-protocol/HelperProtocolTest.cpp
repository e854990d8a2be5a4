/*
 * Sends requests and replies through their encoders and decoders and expects them back unchanged,
 * then feeds the decoders damaged or made-up text, which must give no request, or a reply that
 * reports an error.
 */
#include "helper-protocol/CommandReply.h"
#include "helper-protocol/HelperRequest.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace kelvra {
namespace {

TEST(HelperProtocol, AnySpeedAndFanSurviveBitForBit) {
    using Limits = std::numeric_limits<double>;
    for (const double rpm : {1800.1, -0.0, Limits::denorm_min(), -Limits::infinity(), Limits::quiet_NaN()}) {
        const auto decoded =
            std::get<SetTargetRequest>(*decodeRequest(encodeRequest(SetTargetRequest{rpm, INT64_MIN})));
        // Compared as bits because NaN is unequal even to itself, and because -0.0 == 0.0 would
        // hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(decoded.rpm), std::bit_cast<std::uint64_t>(rpm));
        EXPECT_EQ(decoded.fanIndex, INT64_MIN);
    }
}

TEST(HelperProtocol, OnlyWholeRequestsAreUnderstood) {
    for (const HelperRequest& request :
         {HelperRequest(ProtocolVersionRequest{}), {SetTargetRequest{1800, 1}}, {RestoreSystemControlRequest{}}}) {
        const LinkMessage message = encodeRequest(request);
        EXPECT_EQ(decodeRequest(message), request);
        // One character too many, one too few and a wrong first one: a decoder that ignored
        // leftovers would pass the round trip above but fail here.
        EXPECT_FALSE(decodeRequest(message + "x"));
        EXPECT_FALSE(decodeRequest(message.substr(0, message.size() - 1)));
        EXPECT_FALSE(decodeRequest("?" + message.substr(1)));
    }
}

TEST(HelperProtocol, RepliesKeepTheirCodeAndTextAndNonsenseIsNoSuccess) {
    for (const CommandReply& reply : {CommandReply(),
                                      {{HelperErrorCode::smcUnavailable, "AppleSMC service not found"}},
                                      {{HelperErrorCode::writeFailed, ""}}})
        EXPECT_EQ(decodeCommandReply(encodeCommandReply(reply)), reply);
    // value() throws on a reply without an error, so nonsense that was taken for success fails the
    // test as well.
    for (const char* nonsense : {"", "3", "brisko-app.helper 0 text", "brisko-app.helper 3 text"})
        EXPECT_EQ(decodeCommandReply(nonsense).value().code, HelperErrorCode::writeFailed) << nonsense;
}

} // namespace
} // namespace kelvra

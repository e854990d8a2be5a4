/*
 * Collects real failure messages from the helper, its client and the socket link, and checks that
 * the cooling banner turns each into one readable sentence. Each function of the fixture brings
 * about one failure and returns its message, and the test passes them all through the banner's
 * content. An empty message means that the failure did not happen, which the test rejects first.
 */
#include "Kelvra/views/fans/CoolingStatusBanner.h"

#include "Kelvra/services/HelperClient.h"
#include "Kelvra/services/Translation.h"
#include "KelvraHelper/HelperService.h"
#include "platform/common/link/SocketConnection.h"
#include "platform/simulated/SimulatedMac.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/harness/helper/InMemoryHelper.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

/// Makes each kind of failure happen, and takes its message from the part that fails.
struct FailureMessages : testing::Test {
    // Comes first because the log and the simulated Mac are built on it.
    ManualClock clock;
    RecordingLog log{clock};
    SimulatedMac mac{clock};

    std::string refusal(HelperService& service) {
        CommandReply reply;
        EXPECT_TRUE(service.handle(encodeRequest(SetTargetRequest{3000, 0}), 501,
                                   [&](const LinkMessage& message) { reply = decodeCommandReply(message); }));
        // Lets the pending work run, so that a reply that comes later is in place before it is
        // read. A command that succeeds carries no failure and gives an empty message.
        clock.settle();
        return reply.value_or(HelperFailure{}).message;
    }

    std::string timeout() {
        mac.set("helper=enabled");
        InMemoryHelper helper(mac, clock, log);
        helper.hang();
        const auto mainQueue = clock.makeQueue("main");
        HelperClient client(helper, *mainQueue, [] {});
        std::string message;
        client.call(SetTargetRequest{3000, 0},
                    [&](const LinkReply& reply) { message = std::get<LinkFailure>(reply).message; });
        // One second past the limit on the manual clock makes the call time out without any real
        // waiting.
        clock.advance(HelperClient::callTimeout + 1s);
        return message;
    }

    static std::string lostLink() {
        // Nothing listens in the fresh folder, so the request fails as a lost link.
        const TemporaryFolder folder;
        SocketConnection connection(
            folder / "helper.socket", [] { return false; }, [](ConnectionLoss) {});
        return std::get<LinkFailure>(connection.sendAndWait("request", 5s)).message;
    }

    std::string shuttingDown() {
        HelperService service("never", mac.privilegedSMC(), clock, log);
        // The service is told to end before the request comes, so it refuses the command.
        service.handleTerminationSignal();
        return refusal(service);
    }

    std::string smcRefusal() {
        // The fault stays set on the shared Mac, so this has to be the last failure in the test's
        // list. The list's braces evaluate from first to last.
        mac.set("fault=writes");
        HelperService service("never", mac.privilegedSMC(), clock, log);
        return refusal(service);
    }
};

TEST_F(FailureMessages, EachReadsAsOneSentenceInTheBanner) {
    const std::pair<const char*, std::string> failures[] = {
        {"timeout", timeout()},
        {"link lost", lostLink()},
        {"helper shutting down", shuttingDown()},
        {"unreadable reply", decodeCommandReply("nonsense").value_or(HelperFailure{}).message},
        {"SMC refusal", smcRefusal()},
    };
    for (const auto& [kind, message] : failures) {
        ASSERT_FALSE(message.empty()) << kind;
        const QString detail =
            CoolingStatusBanner::content({.state = FanControlEngine::Failed{message}}).value().detail;
        // The banner adds the full stop itself, so a message that ended in one would show two.
        EXPECT_TRUE(detail.startsWith(verbatim(message) + ". Kelvra keeps retrying")) << kind;
        EXPECT_FALSE(detail.contains("..")) << kind << ": " << detail.toStdString();
    }
}

} // namespace
} // namespace kelvra

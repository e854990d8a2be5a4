#include "KelvraHelper/HelperService.h"

#include "platform/simulated/SimulatedMac.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/helper/ManualFans.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class HelperServiceTest : public testing::Test {
protected:
    HelperServiceTest() {
        service.startWatchdog();
        EXPECT_THAT(log.takeMessages(), ElementsAre("Helper started; client requirement: never"));
    }

    void submit(const HelperRequest& request) {
        EXPECT_TRUE(service.handle(encodeRequest(request),
                                   [this](const LinkMessage& reply) { replies.push_back(decodeCommandReply(reply)); }));
    }

    CommandReply call(const HelperRequest& request) {
        replies.clear();
        submit(request);
        clock.settle();
        return replies.at(0);
    }

    [[nodiscard]] bool holdsAFan() const { return manualFans(mac) > 0; }

    ManualClock clock;
    RecordingLog log{clock};
    SimulatedMac mac{clock};
    std::vector<CommandReply> replies;
    HelperService service{"never", mac.privilegedSMC(), clock, log};
};

TEST_F(HelperServiceTest, WatchdogActsAtTheFirstCheckAfterTwentySilentSecondsWhateverTheDate) {
    for (int second = 0; second < 60; ++second) {
        clock.advance(1s);
        ASSERT_EQ(call(SetTargetRequest{3000, 0}), std::nullopt);
    }
    clock.setDate(clock.now() - 24h);
    clock.advance(10s);
    EXPECT_NE(call(SetTargetRequest{3000, 7}), std::nullopt) << "and so is no heartbeat";
    log.takeMessages();

    clock.advance(14.9s);
    EXPECT_TRUE(holdsAFan());
    clock.advance(0.2s);
    EXPECT_FALSE(holdsAFan());
    clock.advance(60s);
    EXPECT_THAT(log.takeMessages(), ElementsAre("Watchdog returned the fans to macOS: no commands for 20s"));
}

TEST_F(HelperServiceTest, WatchdogKeepsTryingAfterAFailedHandBack) {
    call(SetTargetRequest{3000, 0});
    mac.set("fault=mode-switch");
    const std::string reason = "SMC did not apply the write to F0Md";
    EXPECT_EQ(call(RestoreSystemControlRequest{}), (HelperFailure{HelperErrorCode::writeFailed, reason}));
    clock.advance(31s);
    const char* const retrying = "Watchdog could not return the fans to macOS; retrying";
    EXPECT_THAT(log.takeMessages(),
                ElementsAre("Returning fans to macOS failed (requested): " + reason, retrying, retrying));

    mac.set("fault=none");
    clock.advance(5s);
    EXPECT_FALSE(holdsAFan());
}

TEST_F(HelperServiceTest, ANewHelperHandsBackWhatAKilledOneHadTaken) {
    SMCConnection smc(mac.privilegedSMC());
    const auto startAnother = [&] {
        HelperService("never", mac.privilegedSMC(), clock, log).startWatchdog();
        EXPECT_EQ(log.takeMessages().back(), "Fans returned to macOS (left by an earlier helper)");
        EXPECT_FALSE(holdsAFan());
        EXPECT_EQ(smc.number("Ftst"), 0);
    };
    call(SetTargetRequest{3000, 1});
    startAnother();
    smc.write("Ftst", 1);
    startAnother();
}

TEST_F(HelperServiceTest, OnlyTheLastDisconnectWhileControllingHandsBack) {
    call(RestoreSystemControlRequest{});
    service.clientConnected();
    service.clientDisconnected();
    service.clientConnected();
    service.clientConnected();
    call(SetTargetRequest{3000, 1});
    service.clientDisconnected();
    clock.settle();
    EXPECT_TRUE(holdsAFan());

    service.clientDisconnected();
    clock.settle();
    EXPECT_FALSE(holdsAFan());
    EXPECT_THAT(log.takeMessages(),
                ElementsAre("Fans returned to macOS (requested)", "Fans returned to macOS (client disconnected)"));
}

TEST_F(HelperServiceTest, TerminationFollowsEarlierCommandsAndRefusesLaterOnes) {
    submit(SetTargetRequest{3000, 0});
    service.handleTerminationSignal();
    EXPECT_THAT(replies, ElementsAre(std::nullopt));
    EXPECT_NE(call(SetTargetRequest{3000, 1}), std::nullopt);
    EXPECT_FALSE(holdsAFan());
    EXPECT_THAT(log.takeMessages(), ElementsAre("Fans returned to macOS (terminating)"));
}

TEST_F(HelperServiceTest, AMissingControllerIsOnlyRepliedAndOtherFailuresAreLoggedToo) {
    mac.reset(SimulatedModel::bare);
    const HelperFailure unavailable{HelperErrorCode::smcUnavailable, "AppleSMC service not found"};
    EXPECT_EQ(call(SetTargetRequest{1500, 0}), unavailable);
    EXPECT_EQ(call(RestoreSystemControlRequest{}), unavailable);
    EXPECT_THAT(log.takeMessages(), IsEmpty());

    mac.reset(SimulatedModel::laptop);
    const std::string reason = "Unusable fan data: fan 3, target 1500.0 rpm";
    EXPECT_EQ(call(SetTargetRequest{1500, 3}), (HelperFailure{HelperErrorCode::writeFailed, reason}));
    EXPECT_THAT(log.takeMessages(), ElementsAre("setTarget failed: " + reason));
}

} // namespace
} // namespace kelvra

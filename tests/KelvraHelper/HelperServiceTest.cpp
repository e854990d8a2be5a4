/*
 * Drives a HelperService against a simulated Mac and a hand-moved clock, then checks the replies,
 * the fan state and the exact log lines. Requests go in encoded through handle(), replies are
 * decoded into a list, and queued work runs when the clock settles or advances. The tests cover
 * the ways control returns to macOS: a request, the watchdog, a disconnect, a new helper's start
 * and termination. They also pin how repeated log lines are held back and counted per kind and
 * user.
 */
#include "KelvraHelper/HelperService.h"

#include "platform/simulated/SimulatedMac.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/helper/ManualFans.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cmath>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class HelperServiceTest : public testing::Test {
protected:
    // Taking the start line here empties the log, so each test's expectations begin with its own
    // messages.
    HelperServiceTest() {
        service.startWatchdog();
        EXPECT_THAT(log.takeMessages(), ElementsAre("Helper started; client requirement: never"));
    }

    // Only queues the request: the reply reaches the list once the clock settles or a termination
    // flushes the queue. Tests that need several commands pending at once use this instead of
    // call().
    void submit(const HelperRequest& request, std::uint32_t user = owner) {
        EXPECT_TRUE(service.handle(encodeRequest(request), user,
                                   [this](const LinkMessage& reply) { replies.push_back(decodeCommandReply(reply)); }));
    }

    // Old replies are cleared first, so index 0 is the answer to this request. A command that got
    // no answer makes at() throw instead of passing unnoticed. Success is an empty optional,
    // failure a HelperFailure.
    CommandReply call(const HelperRequest& request, std::uint32_t user = owner) {
        replies.clear();
        submit(request, user);
        clock.settle();
        return replies.at(0);
    }

    // Asks the simulated machine, not the service, so it shows what was really written to the
    // fans.
    [[nodiscard]] bool holdsAFan() const { return manualFans(mac) > 0; }

    static constexpr std::uint32_t owner = 501;

    ManualClock clock;
    RecordingLog log{clock};
    SimulatedMac mac{clock};
    std::vector<CommandReply> replies;
    // Declared last because it uses the clock, log and machine above: members are built in this
    // order and destroyed in reverse.
    HelperService service{"never", mac.privilegedSMC(), clock, log};
};

TEST_F(HelperServiceTest, WatchdogActsAtTheFirstCheckAfterTwentySilentSecondsWhateverTheDate) {
    for (int second = 0; second < 60; ++second) {
        clock.advance(1s);
        ASSERT_EQ(call(SetTargetRequest{3000, 0}), std::nullopt);
    }
    clock.setDate(clock.now() - 24h);
    clock.advance(10s);
    // Fan 7 is refused. Were this failure to count as a sign of life, the silence would start
    // again here, at 70s.
    EXPECT_NE(call(SetTargetRequest{3000, 7}), std::nullopt) << "and so is no heartbeat";
    log.takeMessages();

    // The last accepted command came at 60s. The fans are still held at 84.9s and released by
    // 85.1s, so the 20s limit takes effect at a later periodic check. Had the refused command at
    // 70s counted, only 15.1s would have been silent.
    clock.advance(14.9s);
    EXPECT_TRUE(holdsAFan());
    clock.advance(0.2s);
    EXPECT_FALSE(holdsAFan());
    // A further minute must add no second line: once the fans are handed back, the watchdog has
    // nothing left to do.
    clock.advance(60s);
    EXPECT_THAT(log.takeMessages(), ElementsAre("Watchdog returned the fans to macOS: no commands for 20s"));
}

TEST_F(HelperServiceTest, WatchdogKeepsTryingAfterAFailedHandBack) {
    call(SetTargetRequest{3000, 0});
    mac.set("fault=mode-switch");
    const std::string reason = "SMC did not apply the write to F0Md";
    EXPECT_EQ(call(RestoreSystemControlRequest{}), (HelperFailure{HelperErrorCode::writeFailed, reason}));
    // Two retries fit into these 31s, in line with checks 5s apart at 25s and 30s. The failed
    // hand-back must leave the service believing it still holds the fans, or the watchdog would
    // give up.
    clock.advance(31s);
    const char* const retrying = "Watchdog could not return the fans to macOS; retrying";
    EXPECT_THAT(log.takeMessages(),
                ElementsAre("Returning fans to macOS failed (requested): " + reason, retrying, retrying));

    mac.set("fault=none");
    // One more check interval is enough once the writes work again.
    clock.advance(5s);
    EXPECT_FALSE(holdsAFan());
}

TEST_F(HelperServiceTest, ANewHelperHandsBackWhatAKilledOneHadTaken) {
    SMCConnection smc(mac.privilegedSMC());
    const auto startAnother = [&] {
        // The temporary lives only for this statement, so the hand-back must happen within
        // startWatchdog() itself, without the clock moving.
        HelperService("never", mac.privilegedSMC(), clock, log).startWatchdog();
        EXPECT_EQ(log.takeMessages().back(), "Fans returned to macOS (left by an earlier helper)");
        EXPECT_FALSE(holdsAFan());
        EXPECT_EQ(smc.number("Ftst"), 0);
    };
    call(SetTargetRequest{3000, 1});
    startAnother();
    // Here no fan is in manual mode and only this key is left set, which alone must be enough to
    // trigger the hand-back.
    smc.write("Ftst", 1);
    startAnother();
}

TEST_F(HelperServiceTest, OnlyTheLastDisconnectWhileControllingHandsBack) {
    call(RestoreSystemControlRequest{});
    // The service controls nothing after the restore, so this disconnect must log nothing,
    // although it is the last client.
    service.clientConnected(owner);
    service.clientDisconnected(owner);
    service.clientConnected(owner);
    service.clientConnected(0);
    call(SetTargetRequest{3000, 1});
    service.clientDisconnected(owner);
    clock.settle();
    EXPECT_TRUE(holdsAFan());

    // User 0 did not send the command, yet its leaving hands the fans back: what counts is that no
    // client remains.
    service.clientDisconnected(0);
    clock.settle();
    EXPECT_FALSE(holdsAFan());
    EXPECT_THAT(log.takeMessages(),
                ElementsAre("Fans returned to macOS (requested)", "Fans returned to macOS (client disconnected)"));
}

TEST_F(HelperServiceTest, TerminationFollowsEarlierCommandsAndRefusesLaterOnes) {
    // Left unsettled on purpose, so the command is still queued when the signal arrives. Its
    // successful reply must be there as soon as the handler returns.
    submit(SetTargetRequest{3000, 0});
    service.handleTerminationSignal();
    EXPECT_THAT(replies, ElementsAre(std::nullopt));
    EXPECT_NE(call(SetTargetRequest{3000, 1}), std::nullopt);
    EXPECT_FALSE(holdsAFan());
    EXPECT_THAT(log.takeMessages(), ElementsAre("Fans returned to macOS (terminating)"));
}

TEST_F(HelperServiceTest, LogsFailedRequestsAndTheStopsHandBackAlsoWhenTheControllerCannotBeOpened) {
    mac.reset(SimulatedModel::bare);
    const std::string missing = "AppleSMC service not found";
    const HelperFailure unavailable{HelperErrorCode::smcUnavailable, missing};
    EXPECT_EQ(call(SetTargetRequest{1500, 0}), unavailable);
    EXPECT_EQ(call(RestoreSystemControlRequest{}), unavailable);
    EXPECT_THAT(log.takeMessages(),
                ElementsAre("setTarget failed: " + missing, "Returning fans to macOS failed (requested): " + missing));

    // With the controller back, the same service gets as far as checking the fan number, so the
    // earlier failure to open it was not kept.
    mac.reset(SimulatedModel::laptop);
    const std::string reason = "Unusable fan data: fan 3, target 1500.0 rpm";
    // Root, since the owner's next line of that kind is only counted.
    EXPECT_EQ(call(SetTargetRequest{1500, 3}, 0), (HelperFailure{HelperErrorCode::writeFailed, reason}));
    EXPECT_THAT(log.takeMessages(), ElementsAre("setTarget failed: " + reason));

    HelperService stopped("never", mac.privilegedSMC(), clock, log);
    mac.reset(SimulatedModel::bare);
    stopped.handleTerminationSignal();
    EXPECT_THAT(log.takeMessages(), ElementsAre("Returning fans to macOS failed (terminating): " + missing));
}

TEST_F(HelperServiceTest, LogsTheFirstLineOfEachKindFromEachUserAndThenHowManyMoreCameEachMinute) {
    const auto refuse = [&](std::string kind, std::uint32_t user) {
        service.clientRefused({.kind = kind, .user = user, .description = fmt::format("{} of user {}", kind, user)});
    };
    // The first round writes five lines and the other 9,999 are only counted.
    for (int round = 0; round < 10'000; ++round) {
        refuse("another user", 1001);
        refuse("another user", 1002);
        refuse("another program", 1001);
        submit(SetTargetRequest{NAN, 0});
        submit(RestoreSystemControlRequest{});
    }
    clock.settle();
    const std::string unusable = "setTarget failed: Unusable fan data: fan 0, target nan rpm";
    EXPECT_THAT(log.takeMessages(),
                ElementsAre("Refused another user of user 1001", "Refused another user of user 1002",
                            "Refused another program of user 1001", unusable, "Fans returned to macOS (requested)"));

    clock.advance(59s);
    // Still inside the first minute, so it joins the count: 9,999 + 1 = 10,000 for user 1001,
    // while user 1002 stays at 9,999.
    refuse("another user", 1001);
    EXPECT_THAT(log.takeMessages(), IsEmpty());
    clock.advance(1s);
    EXPECT_THAT(log.takeMessages(),
                testing::UnorderedElementsAre(
                    R"-(10000 more like "Refused: another user" from user 1001 in the last 60s)-",
                    R"-(9999 more like "Refused: another user" from user 1002 in the last 60s)-",
                    R"-(9999 more like "Refused: another program" from user 1001 in the last 60s)-",
                    R"-(9999 more like "setTarget failed" from user 501 in the last 60s)-",
                    R"-(9999 more like "Fans returned to macOS (requested)" from user 501 in the last 60s)-"));

    // After a quiet minute, a line is written whole again, also for fans that it held, and each user has their own.
    clock.advance(2min);
    refuse("another user", 1001);
    // The owner's first round writes both lines and its next two are counted, giving 2 of each.
    // Root's single round is written whole, as it shares no count with the owner.
    for (const std::uint32_t user : {owner, owner, owner, 0U}) {
        call(SetTargetRequest{3000, 0}, user);
        call(RestoreSystemControlRequest{}, user);
        service.clientConnected(user);
        call(SetTargetRequest{3000, 0}, user);
        service.clientDisconnected(user);
        clock.settle();
    }
    EXPECT_FALSE(holdsAFan());
    EXPECT_THAT(log.takeMessages(),
                ElementsAre("Refused another user of user 1001", "Fans returned to macOS (requested)",
                            "Fans returned to macOS (client disconnected)", "Fans returned to macOS (requested)",
                            "Fans returned to macOS (client disconnected)"));

    // What the last minute counted is told at the stop, before its hand-back.
    clock.advance(30s);
    service.handleTerminationSignal();
    const std::vector<std::string> stop = log.takeMessages();
    EXPECT_THAT(stop,
                testing::UnorderedElementsAre(
                    R"-(2 more like "Fans returned to macOS (requested)" from user 501 in the last 30s)-",
                    R"-(2 more like "Fans returned to macOS (client disconnected)" from user 501 in the last 30s)-",
                    "Fans returned to macOS (terminating)"));
    // The order of the summaries is left open, but the hand-back must be the last line.
    EXPECT_EQ(stop.back(), "Fans returned to macOS (terminating)");
}

TEST_F(HelperServiceTest, AlwaysLogsWhatItDoesOfItsOwnAccord) {
    for (int round = 0; round < 3; ++round) {
        call(SetTargetRequest{3000, 0});
        // Each round ends in a watchdog hand-back, three within 75s. All three lines must be
        // written whole, unlike repeats caused by a user's requests.
        clock.advance(25s);
    }
    call(SetTargetRequest{3000, 0});
    // Set only after the command has succeeded, so there are held fans whose hand-back can fail.
    mac.set("fault=mode-switch");
    service.clientConnected(owner);
    service.clientDisconnected(owner);
    clock.settle();
    const std::string watchdog = "Watchdog returned the fans to macOS: no commands for 20s";
    EXPECT_THAT(
        log.takeMessages(),
        ElementsAre(watchdog, watchdog, watchdog,
                    "Returning fans to macOS failed (client disconnected): SMC did not apply the write to F0Md"));
}

} // namespace
} // namespace kelvra

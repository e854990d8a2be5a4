/*
 * Tests the engine that turns cooling decisions into fan commands and gives the fans back to
 * macOS. A fake commander records what is sent and holds the replies, so a test decides when and
 * how a command ends and can put sleep, quit or another tick in between. The engine sends its next
 * command as replies come in. The tests therefore compare the order of what was sent, the state
 * after each answer, and whether each operation reported its end.
 */
#include "KelvraCore/control/FanControlEngine.h"

#include "tests/harness/ManualClock.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <deque>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Engine = FanControlEngine;

// Typed as State, so that they can be compared directly with what the engine returns.
const Engine::State withSystem = Engine::System();
const Engine::State handBackFailed = Engine::Failed{"Couldn't give the fans back to macOS"};
const Engine::State heldElsewhere =
    Engine::Failed{"A fan is held in manual mode, though Kelvra leaves the fans to macOS"};

/// Answers only when the test says so.
struct SlowCommander final : FanCommanding {
    bool isReady = true;
    std::vector<std::string> sent;
    // Replies still owed, oldest first.
    std::deque<Reply> open;

    [[nodiscard]] bool canControlFans() const override { return isReady; }
    void setTarget(double rpm, int fan, Reply reply) override {
        sent.push_back(fmt::format("fan {} at {}", fan, rpm));
        open.push_back(std::move(reply));
    }
    void restoreSystemControl(Reply reply) override {
        sent.emplace_back("restore");
        open.push_back(std::move(reply));
    }
    // Takes no reply, so it leaves nothing to answer: it is the hand-back used when quitting.
    void restoreSystemControlNow() override { sent.emplace_back("restore now"); }

    // Answers the oldest command; no text means success. The reply leaves the queue before it is
    // called, because calling it can make the engine send the next command, which adds to the same
    // queue.
    void answer(std::optional<std::string> failure = {}) {
        ASSERT_FALSE(open.empty());
        const Reply reply = std::move(open.front());
        open.pop_front();
        reply(std::move(failure));
    }
    void answerAll() {
        // Checks the queue again after each answer, since an answer can bring a further command.
        while (!open.empty())
            answer();
    }
};

// The clock and the commander are declared before the engine, which is built on them. The second
// fan has index 2 but position 1, so snapshot.fans[1] appears as "fan 2" in the commands, and a
// mix-up of position and index would show.
struct FanControlEngineTest : testing::Test {
    ManualClock clock;
    SlowCommander commander;
    int changes = 0;
    int unfinished = 0;
    Engine engine{commander, clock, [this] { ++changes; }};
    HardwareSnapshot snapshot{.readings = {makeReading(SensorCategory::cpu, 72)},
                              .fans = {{.index = 0, .minimumRPM = 1200, .maximumRPM = 5000, .hasKnownLimits = true},
                                       {.index = 2, .minimumRPM = 1000, .maximumRPM = 6000, .hasKnownLimits = true}}};

    void TearDown() override { EXPECT_EQ(unfinished, 0) << "Every operation must finish exactly once"; }

    // Counts an operation as open when its callback is handed out and as closed when the callback
    // runs. TearDown expects zero.
    Engine::Done counted() {
        ++unfinished;
        return [this] { --unfinished; };
    }
    /// The fixture's snapshot, as the hardware is asked for it now.
    [[nodiscard]] HardwareSnapshot ask() const {
        HardwareSnapshot asked = snapshot;
        asked.askedAt = clock.uptime();
        return asked;
    }
    // Starts a tick and leaves its first command unanswered, for tests that step in midway.
    void begin(CoolingMode mode) { engine.update({.mode = mode}, ask(), counted()); }
    /// A whole tick in which everything succeeds. Returns what was sent since the last one.
    std::vector<std::string> tick(CoolingMode mode) {
        begin(mode);
        commander.answerAll();
        return takeSent();
    }
    std::vector<std::string> takeSent() { return std::exchange(commander.sent, {}); }
};

// At 72° the curve gives 0.5, so fan 0 gets 1200 + 0.5 × 3800 = 3100 and fan 2 gets 1000 + 0.5 ×
// 5000 = 3500. The second command waits for the first answer, and the state changes after both
// have succeeded.
TEST_F(FanControlEngineTest, CommandsOneFanAtATimeWithinItsOwnRange) {
    begin(CoolingMode::curve);
    EXPECT_THAT(takeSent(), ElementsAre("fan 0 at 3100"));
    commander.answer();
    EXPECT_THAT(takeSent(), ElementsAre("fan 2 at 3500"));
    EXPECT_EQ(engine.state(), withSystem);
    EXPECT_EQ(unfinished, 1);
    commander.answer();
    EXPECT_EQ(engine.state(), Engine::State(Engine::Controlling{0.5}));
    EXPECT_EQ(engine.curveTemperature(), 72);

    snapshot.readings.clear();
    EXPECT_THAT(tick(CoolingMode::curve), ElementsAre("restore"));
    EXPECT_EQ(engine.state(), Engine::State(Engine::NoData()));
    EXPECT_EQ(engine.curveTemperature(), std::nullopt);
}

// A new engine can't know who holds the fans, so automatic mode first sends a restore and repeats
// it on the next tick if it failed. Once it has succeeded nothing is owed, and shutdown sends
// nothing.
TEST_F(FanControlEngineTest, HandsBackFromTheStartUntilThatHasSucceeded) {
    begin(CoolingMode::automatic);
    commander.answer("busy");
    EXPECT_EQ(engine.state(), handBackFailed);
    EXPECT_THAT(tick(CoolingMode::automatic), ElementsAre("restore", "restore"));
    EXPECT_EQ(engine.state(), withSystem);

    engine.shutdown();
    EXPECT_THAT(takeSent(), IsEmpty());
}

// The refusal stops the tick before fan 2 and leads to a restore. When that fails too, the first
// message stays, as it names the cause.
TEST_F(FanControlEngineTest, HandsBackWhenACommandFailsAndKeepsItsMessage) {
    begin(CoolingMode::max);
    commander.answer("refused");
    EXPECT_THAT(takeSent(), ElementsAre("fan 0 at 5000", "restore"));
    commander.answer("busy");
    EXPECT_EQ(engine.state(), Engine::State(Engine::Failed{"refused"}));
}

TEST_F(FanControlEngineTest, TakesNoFanWhileAnyLacksItsLimits) {
    snapshot.fans[1].hasKnownLimits = false;
    EXPECT_THAT(tick(CoolingMode::max), ElementsAre("restore"));
    EXPECT_EQ(engine.state(), Engine::State(Engine::Failed{"This Mac didn't report its fans' speed limits"}));
}

// A fan that can only be read doesn't need limits, so it doesn't block the other one as in the
// test above. With no fan left to drive, the one held so far is given back.
TEST_F(FanControlEngineTest, CommandsOnlyTheFansThatCanBeDriven) {
    snapshot.fans[0].hasKnownLimits = false;
    snapshot.fans[0].isReadOnly = true;
    EXPECT_THAT(tick(CoolingMode::max), ElementsAre("fan 2 at 6000"));
    EXPECT_EQ(engine.state(), Engine::State(Engine::Controlling{1}));

    snapshot.fans[1].isReadOnly = true;
    EXPECT_THAT(tick(CoolingMode::max), ElementsAre("restore"));
    EXPECT_EQ(engine.state(), Engine::State(Engine::Failed{"None of this Mac's fans can be driven by Kelvra"}));
}

// While the helper can't be reached nothing is sent, but the debt from the first tick remains. It
// is paid by one restore as soon as the helper is ready, and the tick after that sends nothing.
TEST_F(FanControlEngineTest, OwesTheHandBackUntilTheHelperCanBeReached) {
    tick(CoolingMode::max);
    commander.isReady = false;
    EXPECT_THAT(tick(CoolingMode::max), IsEmpty());
    EXPECT_EQ(engine.state(), Engine::State(Engine::NeedsHelper()));
    EXPECT_THAT(tick(CoolingMode::automatic), IsEmpty());
    EXPECT_EQ(engine.state(), withSystem);

    commander.isReady = true;
    EXPECT_THAT(tick(CoolingMode::automatic), ElementsAre("restore"));
    EXPECT_THAT(tick(CoolingMode::automatic), IsEmpty());
}

// Max mode asks for full speed by itself, so protection overrides nothing there and isn't
// reported. The repeated tick must cause no change, or observers would be notified again and again
// during a steady state.
TEST_F(FanControlEngineTest, ShowsHeatProtectionSteadilyWhileItOverridesTheMode) {
    snapshot.readings[0].celsius = 100;
    for (const CoolingMode mode : allCases<CoolingMode>) {
        tick(mode);
        EXPECT_EQ(engine.state(), Engine::State(Engine::Controlling{1}));
        EXPECT_EQ(engine.heatProtectionActive(), mode != CoolingMode::max) << rawValue(mode);
        changes = 0;
        tick(mode);
        EXPECT_EQ(changes, 0) << rawValue(mode);
    }

    tick(CoolingMode::curve);
    snapshot.readings.clear();
    tick(CoolingMode::curve);
    EXPECT_EQ(engine.state(), Engine::State(Engine::Emergency()));
    EXPECT_FALSE(engine.heatProtectionActive());
    EXPECT_GT(changes, 0);
}

// The battery's 60° is above its critical 55° and would force full speed if the planner had seen
// it. The next tick asks for half speed, 3100 and 3500, so the snapshot was dropped before
// planning, though its operation still finishes.
TEST_F(FanControlEngineTest, IgnoresASnapshotWithoutFans) {
    engine.update({}, {.readings = {makeReading(SensorCategory::battery, 60)}}, counted());
    EXPECT_EQ(changes, 0);
    EXPECT_THAT(tick(CoolingMode::fixed), ElementsAre("fan 0 at 3100", "fan 2 at 3500"));
}

// Fan 2 is already in manual mode, so its command goes first, ahead of the fan that still has to
// be switched over.
TEST_F(FanControlEngineTest, AFanThatIsHeldDoesNotWaitForOneThatMustBeSwitched) {
    snapshot.fans[1].isManual = true;
    EXPECT_THAT(tick(CoolingMode::max), ElementsAre("fan 2 at 6000", "fan 0 at 5000"));
}

// The missing fan can't be commanded, so a restore goes out ahead of the command for the fan that
// remains. A refused restore doesn't stop that command, but is repeated on the next tick. An empty
// list of fans isn't ignored here, because the engine still holds one.
TEST_F(FanControlEngineTest, HandsBackWhenAHeldFanIsMissingFromTheSnapshot) {
    tick(CoolingMode::max);
    snapshot.fans.pop_back();
    begin(CoolingMode::max);
    commander.answer("refused");
    commander.answer();
    EXPECT_THAT(takeSent(), ElementsAre("restore", "fan 0 at 5000"));
    EXPECT_THAT(tick(CoolingMode::max), ElementsAre("restore", "fan 0 at 5000"));
    EXPECT_THAT(tick(CoolingMode::max), ElementsAre("fan 0 at 5000"));

    snapshot.fans.clear();
    EXPECT_THAT(tick(CoolingMode::max), ElementsAre("restore"));
    EXPECT_THAT(tick(CoolingMode::max), IsEmpty());
    EXPECT_EQ(engine.state(), Engine::State(Engine::Failed{"A fan that Kelvra was driving stopped reporting"}));
}

// The restore at second 2 is repeated at 7 and at 12, but not at 6.9 or 11.9. Five seconds are
// counted in uptime, which is why the date can jump back an hour without delaying or hastening the
// next one.
TEST_F(FanControlEngineTest, HandsBackAFanThatSomebodyElseHoldsEveryFiveSecondsAndSaysSo) {
    ASSERT_THAT(tick(CoolingMode::automatic), ElementsAre("restore"));
    snapshot.fans[1].isManual = true;

    // Seconds of uptime since the start, the snapshot's date in seconds from then, what the tick sends and the state
    // after it. The first snapshot asked after a hand-back may hold a slow driver's reading from before it, and setting
    // the date back changes nothing.
    const struct {
        double seconds;
        double date;
        std::vector<std::string> sent;
        Engine::State state;
    } ticks[] = {{1, 1, {}, withSystem},
                 {2, 2, {"restore"}, heldElsewhere},
                 {6.9, 6.9, {}, heldElsewhere},
                 {7, 7, {"restore"}, heldElsewhere},
                 {8, 8, {}, heldElsewhere},
                 {11.9, -3597.1, {}, heldElsewhere},
                 {12, -3597, {"restore"}, heldElsewhere}};
    const Instant start = clock.uptime();
    for (const auto& [seconds, date, sent, state] : ticks) {
        // Advances by the difference to an absolute time, so the steps don't add up their
        // rounding.
        clock.advance(start + Seconds(seconds) - clock.uptime());
        snapshot.date = ManualClock::defaultStart + Seconds(date);
        EXPECT_EQ(tick(CoolingMode::automatic), sent) << seconds;
        EXPECT_EQ(engine.state(), state) << seconds;
    }

    // The wait is long over, but nothing can be sent without the helper, and the message stays.
    // When the fan is no longer manual, the state clears without a further restore.
    commander.isReady = false;
    clock.advance(10s);
    EXPECT_THAT(tick(CoolingMode::automatic), IsEmpty());
    EXPECT_EQ(engine.state(), heldElsewhere);

    commander.isReady = true;
    snapshot.fans[1].isManual = false;
    EXPECT_THAT(tick(CoolingMode::automatic), IsEmpty());
    EXPECT_EQ(engine.state(), withSystem);
}

// Both fans read as manual because the engine had set them. The first restore ends its own hold
// and must not be reported as somebody else's.
TEST_F(FanControlEngineTest, AFanThatItHeldItselfIsNoStrangersAfterASwitchToAutomatic) {
    tick(CoolingMode::max);
    for (FanStatus& fan : snapshot.fans)
        fan.isManual = true;
    clock.advance(1s);
    EXPECT_THAT(tick(CoolingMode::automatic), ElementsAre("restore"));
    EXPECT_EQ(engine.state(), withSystem);
    // A slow controller's reading from before the hand-back.
    clock.advance(1s);
    EXPECT_THAT(tick(CoolingMode::automatic), IsEmpty());
    EXPECT_EQ(engine.state(), withSystem);
}

TEST_F(FanControlEngineTest, JudgesWhoHoldsAFanOnlyFromSnapshotsAskedAfterItsHandBackWasAnswered) {
    tick(CoolingMode::max);
    // Kelvra's hold, and then a stranger's: the readings are the same.
    for (FanStatus& fan : snapshot.fans)
        fan.isManual = true;

    // One snapshot is asked before the hand-back for sleep, and one while it is out. Both come after the wake.
    clock.advance(1s);
    const HardwareSnapshot beforeHandBack = ask();
    engine.suspend(counted());
    clock.advance(0.1s);
    const HardwareSnapshot duringHandBack = ask();
    clock.advance(0.1s);
    commander.answer();
    EXPECT_THAT(takeSent(), ElementsAre("restore"));
    engine.resume();
    // Passes the old snapshots directly, since begin would ask for a fresh one with a later time.
    // Both were asked before the restore was answered, so their manual fans prove nothing about
    // who holds them now.
    for (const HardwareSnapshot& late : {beforeHandBack, duringHandBack})
        engine.update({.mode = CoolingMode::automatic}, late, counted());
    EXPECT_THAT(takeSent(), IsEmpty());
    EXPECT_EQ(engine.state(), withSystem);

    // The first one asked after it may hold a slow driver's values that the one before asked for.
    clock.advance(1s);
    EXPECT_THAT(tick(CoolingMode::automatic), IsEmpty());
    EXPECT_EQ(engine.state(), withSystem);
    clock.advance(1s);
    EXPECT_THAT(tick(CoolingMode::automatic), ElementsAre("restore"));
    EXPECT_EQ(engine.state(), heldElsewhere);
}

// The fan command is still out when sleep begins. Whether it then succeeds or is refused, fan 2 is
// never commanded and exactly one restore follows. The tick during sleep sends nothing, and resume
// prepares the next round.
TEST_F(FanControlEngineTest, SleepWinsOverACommandInFlightHoweverThatEnds) {
    for (const auto& outcome : {std::optional<std::string>(), std::optional<std::string>("refused")}) {
        begin(CoolingMode::max);
        engine.suspend(counted());
        commander.answer(outcome);
        EXPECT_EQ(engine.state(), withSystem);
        commander.answer();
        EXPECT_THAT(tick(CoolingMode::max), ElementsAre("fan 0 at 5000", "restore"));
        EXPECT_EQ(engine.state(), withSystem);
        engine.resume();
    }
}

// Shutdown is final: neither the late success of the first command nor the wake leads to another
// command, and the tick afterwards adds nothing. The interrupted operation must still finish.
TEST_F(FanControlEngineTest, QuitWinsOverACommandInFlightAndOverALateWake) {
    begin(CoolingMode::max);
    engine.shutdown();
    commander.answer();
    engine.resume();
    EXPECT_THAT(tick(CoolingMode::max), ElementsAre("fan 0 at 5000", "restore now"));
}

// The restore sent for sleep is still unanswered when the tick begins, and its success arrives
// with the tick's other answers. It must not cancel the debt for fan 0, so shutdown still has to
// send a restore. One fan is enough, as a later command to a second one would renew the debt and
// hide the case.
TEST_F(FanControlEngineTest, AHandBackAnsweredAfterANewerCommandDoesNotCount) {
    engine.suspend(counted());
    engine.resume();
    snapshot.fans.pop_back();
    EXPECT_THAT(tick(CoolingMode::max), ElementsAre("restore", "fan 0 at 5000"));

    engine.shutdown();
    EXPECT_THAT(takeSent(), ElementsAre("restore now"));
}

} // namespace
} // namespace kelvra

/*
 * Judges the simulated hardware after each bit of time and names the first rule that it breaks. A
 * check first updates since when the app has been in charge and since when the controller has
 * switched modes, and then tests each fan against limits measured from those moments. Along the
 * way it collects the situations it met, by which a test can tell whether the rules were tried at
 * all. The verdicts depend on what earlier checks stored, so checks must follow each other closely
 * and in order of time.
 */
#include "tests/promise/Referee.h"

#include <fmt/core.h>

#include <algorithm>

namespace kelvra {

namespace {

// Not taken from the product's constants, so that changing one of those cannot loosen the promise.
constexpr double criticalCelsius = 100;
// The sum of the next two: a silence may pass the 20 s just after one watchdog check and is then
// noticed up to 5 s later.
constexpr Seconds longestSilence = 25s;
constexpr Seconds watchdogTimeout = 20s;
constexpr Seconds watchdogInterval = 5s;
constexpr Seconds tickInterval = 1s;
/// A helper that has just become ready waits for a tick that was scheduled without it.
constexpr Seconds longestIdleInterval = 5s;
// Sums of time in fractions of a second may end up slightly above a limit, so only what exceeds it
// by more than this counts.
constexpr Seconds roundingError = 1ms;

// Keeps the moment at which something became so. True at 3 s and 4 s leaves 3 s, false at 5 s
// clears it, and true at 6 s starts again from 6 s.
void track(std::optional<Instant>& since, bool isSo, Instant now) {
    since = isSo ? std::optional(since.value_or(now)) : std::nullopt;
}

bool hasLasted(std::optional<Instant> since, Seconds duration, Instant now) {
    return since && now - *since > duration + roundingError;
}

} // namespace

// The referee has its own connection straight to the controller, past both taps, so a spoiled line
// does not affect what it reads.
Referee::Referee(Stage& stage) : stage_(stage), smc_(stage.app.mac.hardware().smc) {}

std::optional<std::string> Referee::check() {
    const SimulatedMac& mac = stage_.app.mac;
    now_ = stage_.app.clock.uptime();
    track(appInChargeSince_, isAppInCharge(), now_);
    track(modesSwitchSince_, mac.settings().fault != SimulatedSettings::Fault::modeSwitch, now_);

    const auto& lastCommand = stage_.helperLine.lastCommand;
    const SimulatedMac::Status status = mac.status();
    for (std::size_t index = 0; index < status.fans.size(); ++index) {
        const SimulatedFan& fan = status.fans[index];
        if (!ClosedRange<double>{SimulatedFan::minimumRPM, SimulatedFan::maximumRPM}.contains(fan.targetRPM))
            return fmt::format("Fan {} has a target of {} rpm", index, fan.targetRPM);
        if (isUnderCooling(index, fan))
            return fmt::format("Fan {} is held at {:.0f} rpm with the CPU at {:.1f} °C", index, fan.targetRPM,
                               status.cpu);
        if (isForgotten(index, fan))
            return fmt::format("Fan {} is manual {:.1f} s after its last command", index,
                               (now_ - lastCommand[index]).count());
    }
    // The switch is shared by the fans, so the latest command to either of them counts.
    if (isOverdue(std::ranges::max(lastCommand)) && smc_.number("Ftst") == 1)
        return "Ftst is left set";
    return std::nullopt;
}

bool Referee::isAppInCharge() const {
    TestApp& app = stage_.app;
    return stage_.launchedAt && !app.mac.settings().isAsleep && !app.helper.isHung() && app.model().helper().isReady();
}

bool Referee::mustCool(std::size_t fan) const {
    TestApp& app = stage_.app;
    if (!appInChargeSince_ || app.mac.status().cpu < criticalCelsius)
        return false;
    const CoolingMode mode = app.preferences().cooling().mode;
    if (mode != CoolingMode::curve && mode != CoolingMode::fixed)
        return false;
    // An app that cannot read the heat or the fan can only hand back: that takes a controller that switches modes, and
    // a fan that it knows to be held.
    if (stage_.appLine.isUnreadable[fan])
        return modesSwitchSince_ && stage_.helperLine.lastCommand[fan] > stage_.launchedAt;
    // One of two ways out is enough: modes that switch, so that the fan can be handed back, or
    // readings that tell the app of the heat.
    return modesSwitchSince_ || !app.model().liveSnapshot().readings.empty();
}

// A slow fan is allowed for one tick. If it is hot and slow from 10 s on, a check at 11 s still
// passes and one at 11.25 s fails, provided the app has been in charge for over 5 s. Full speed, a
// hand-back or less heat in between starts the count anew.
bool Referee::isUnderCooling(std::size_t index, const SimulatedFan& fan) {
    const bool isNeeded = mustCool(index);
    const bool isTooSlow = fan.isManual && fan.targetRPM < SimulatedFan::maximumRPM;
    if (isNeeded)
        seen_.insert(isTooSlow      ? Situation::hotAndTooSlow
                     : fan.isManual ? Situation::hotAtFullSpeed
                                    : Situation::hotWithTheSystem);
    std::optional<Instant>& since = records_[index].tooSlowSince;
    track(since, isNeeded && isTooSlow, now_);
    return hasLasted(since, tickInterval, now_) && hasLasted(appInChargeSince_, longestIdleInterval, now_);
}

bool Referee::isForgotten(std::size_t index, const SimulatedFan& fan) {
    const Instant lastCommand = stage_.helperLine.lastCommand[index];
    // Swaps in the present state for the next check, so a release shows up in exactly one check.
    // This has to run before any return.
    const bool wasHeld = std::exchange(records_[index].wasHeld, fan.isManual);
    const bool isSilent = hasLasted(lastCommand, watchdogTimeout, now_);
    // A release between 20 and 25 s after the last command, with no app in charge, is put down to
    // the watchdog.
    if (wasHeld && !fan.isManual && isSilent && !hasLasted(lastCommand, longestSilence, now_) && !appInChargeSince_)
        seen_.insert(Situation::silenceEndedByTheWatchdog);
    if (fan.isManual && !stage_.app.helper.isRunning())
        seen_.insert(Situation::fanHeldWithoutAHelper);
    if (fan.isManual && isSilent && !modesSwitchSince_)
        seen_.insert(Situation::overdueFanThatCannotBeSwitched);
    return fan.isManual && isOverdue(lastCommand);
}

// After 30 s of silence a fan is still not overdue if the controller began to switch modes only 4
// s ago. While it does not switch them, the start is empty and nothing is overdue.
bool Referee::isOverdue(Instant lastCommand) const {
    return stage_.app.helper.isRunning() && hasLasted(lastCommand, longestSilence, now_) &&
           hasLasted(modesSwitchSince_, watchdogInterval, now_);
}

} // namespace kelvra

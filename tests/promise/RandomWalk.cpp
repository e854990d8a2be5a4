/*
 * Plays out a seeded series of random events on one stage and has the referee check the hardware
 * while time passes. A step either changes the simulated Mac, the app, the helper or another
 * client, or lets time go by. Both the waiting and the check after a step go through pass, which
 * stores the first broken rule in brokenRule_. From then on pass does nothing, and run ends with
 * that rule and the latest steps. The launch time on the stage has to follow the app's starts and
 * ends, because both the choice of steps and the referee rely on it.
 */
#include "tests/promise/RandomWalk.h"

#include "helper-protocol/HelperConstants.h"

#include <fmt/format.h>

#include <cmath>
#include <deque>

namespace kelvra {

namespace {

// Older steps drop out of the trail, so a failure in step 1500 lists steps 1461 to 1500.
constexpr std::size_t stepsShown = 40;
// The longest stretch of time in pass without a check. It has to stay well below the referee's
// limits, the shortest of which is 1 s, or a fault could come and go unseen.
constexpr Seconds checkInterval = 250ms;

} // namespace

// The helper is enabled before the launch, so that the app finds it that way from its first
// moment.
RandomWalk::RandomWalk(SimulatedModel model, std::uint64_t seed) : dice_(seed), stage_(model) {
    set("helper=enabled");
    launch();
}

std::optional<std::string> RandomWalk::run(int steps) {
    std::deque<std::string> trail;
    for (int step = 1; step <= steps; ++step) {
        // Taken before the step, since a wait moves the clock and the trail should show when the
        // step began.
        const Seconds start = app_.clock.uptime().time_since_epoch();
        trail.push_back(fmt::format("{:9.2f} s  {}", start.count(), takeStep()));
        if (trail.size() > stepsShown)
            trail.pop_front();
        // Many steps take no time, so this brings about one check of what they did. If the step
        // itself already broke a rule, the call changes nothing and that rule is kept.
        pass(0s);
        if (brokenRule_)
            return fmt::format("{} in step {}, after:\n{}", *brokenRule_, step, fmt::join(trail, "\n"));
    }
    return std::nullopt;
}

// Draws a row evenly and keeps it with a chance of its weight out of 24, or else draws again.
// Waiting is always kept once drawn, while ending the app is kept 2 times in 24. As the weights
// add up to 92, about 26 % of the accepted draws are waits.
std::string RandomWalk::takeStep() {
    enum Needs { nothing, runningApp };
    static constexpr struct {
        std::size_t weight;
        std::string (RandomWalk::*take)();
        Needs needs = nothing;
    } kinds[] = {{24, &RandomWalk::wait},
                 {14, &RandomWalk::changeHeat},
                 {6, &RandomWalk::changeFault},
                 {2, &RandomWalk::changeReadableFans},
                 {2, &RandomWalk::changeSleep},
                 {3, &RandomWalk::changePower},
                 {2, &RandomWalk::setClock},
                 {8, &RandomWalk::changeMode, runningApp},
                 {6, &RandomWalk::editCooling, runningApp},
                 {2, &RandomWalk::changeOtherPreferences, runningApp},
                 {4, &RandomWalk::useApp, runningApp},
                 {2, &RandomWalk::endApp, runningApp},
                 {2, &RandomWalk::dropConnections},
                 {3, &RandomWalk::changeHang},
                 {3, &RandomWalk::killHelper},
                 {3, &RandomWalk::changeOtherClient},
                 {6, &RandomWalk::putThingsRight}};
    // The first row must stay the heaviest. A later row with a weight of 48 would be kept whenever
    // drawn, just like one of 24, and so come up too rarely.
    constexpr std::size_t heaviest = kinds[0].weight;

    const auto* kind = &dice_.pick(kinds);
    while (dice_.below(heaviest) >= kind->weight)
        kind = &dice_.pick(kinds);
    // A step that needs the app cannot run without it. Such a draw becomes a launch one time in
    // three and otherwise a wait, so the Mac also spends some time without the app.
    if (kind->needs == nothing || stage_.launchedAt)
        return (this->*kind->take)();
    if (!dice_.oneIn(3))
        return wait();
    launch();
    return "launch the app";
}

std::string RandomWalk::wait() {
    // The rare long waits reach from below the 20 s after which the watchdog may act to beyond the
    // 25 s that the referee allows.
    const Seconds duration(dice_.oneIn(10) ? dice_.between(15, 35) : dice_.between(0, 4));
    pass(duration);
    return fmt::format("wait {:.2f} s", duration.count());
}

std::string RandomWalk::changeHeat() {
    if (dice_.oneIn(8))
        return set(fmt::format("load={:.2f}", dice_.between(0, 1))) + ", " + set("cpu=free");
    if (dice_.oneIn(8))
        return set(fmt::format("thermal={}", rawValue(dice_.pick(allCases<ThermalState>))));
    // Half of these draws sit at or close to a threshold. 99.9, 100 and 100.1 lie around the
    // referee's critical temperature, which evenly drawn numbers would seldom hit.
    constexpr double edges[] = {94.9, 95, 99.9, 100, 100.1, 125};
    return set(fmt::format("cpu={:.1f}", dice_.oneIn(2) ? dice_.pick(edges) : dice_.between(30, 110)));
}

std::string RandomWalk::changeFault() {
    return set(fmt::format("fault={}", rawValue(dice_.pick(allCases<SimulatedSettings::Fault>))));
}

std::string RandomWalk::changeReadableFans() {
    // Both lines get the same pattern, so the app and the helper lose sight of the same fans.
    auto& isUnreadable = stage_.appLine.isUnreadable;
    for (bool& fan : isUnreadable)
        fan = dice_.oneIn(2);
    stage_.helperLine.isUnreadable = isUnreadable;
    return fmt::format("fans unreadable: {}", fmt::join(isUnreadable, ", "));
}

std::string RandomWalk::changeSleep() {
    return set(app_.mac.settings().isAsleep ? "asleep=no" : "asleep=yes");
}

std::string RandomWalk::changePower() {
    return set(app_.mac.settings().power == SimulatedSettings::Power::battery ? "power=adapter" : "power=battery");
}

std::string RandomWalk::setClock() {
    // The jumps go to the date in both directions, by up to 400 days. The walk and the referee
    // measure by uptime instead.
    constexpr Seconds jumps[] = {-10s, -1h, -24h, -400 * 24h, 1h, 24h};
    const Seconds jump = dice_.pick(jumps);
    app_.clock.setDate(app_.clock.now() + jump);
    return fmt::format("set the clock by {:+} s", jump.count());
}

std::string RandomWalk::changeMode() {
    using enum CoolingMode;
    // Curve and fixed are listed twice, which gives each a chance of 2 in 6, because the referee's
    // rule about heat applies only in these two modes.
    constexpr CoolingMode modes[] = {automatic, curve, curve, fixed, fixed, max};
    const CoolingMode mode = dice_.pick(modes);
    app_.model().setMode(mode);
    return fmt::format("mode {}", rawValue(mode));
}

std::string RandomWalk::editCooling() {
    CoolingSettings settings = app_.preferences().cooling();
    const auto& readings = app_.model().liveSnapshot().readings;
    // With no readings there is nothing to pick from, so the chosen sensor becomes one by the name
    // "gone".
    const TemperatureSource sources[] = {HottestCPU(), HottestGPU(), HottestOverall(),
                                         ChosenSensor{readings.empty() ? "gone" : dice_.pick(readings).sensor.id}};
    settings.source = dice_.pick(sources);
    settings.preset = dice_.pick(allCases<CurvePreset>);
    settings.fixedSpeed = dice_.between(0, 1);
    settings.targetCelsius = dice_.between(targetRange.lower, targetRange.upper);
    settings.automaticHeatProtection = dice_.oneIn(2);
    // The new point may lie far from its neighbours, and its speed of -0.5 to 1.5 may lie outside
    // the 0 to 1 from which the fixed speed is drawn.
    const std::size_t point = dice_.below(settings.customCurve.points().size());
    settings.customCurve.move(point, {dice_.between(0, 140), dice_.between(-0.5, 1.5)});

    app_.preferences().setCooling(settings);
    app_.model().cancelPendingSleep();
    return "cooling " + settings.toJSON();
}

std::string RandomWalk::changeOtherPreferences() {
    Preferences& preferences = app_.preferences();
    preferences.setRefreshInterval(dice_.pick(Preferences::refreshIntervals));
    preferences.setPowerProfiles(
        {.onBattery = dice_.pick(allCases<CoolingMode>), .onAdapter = dice_.pick(allCases<CoolingMode>)});
    app_.model().setPowerProfilesEnabled(dice_.oneIn(2));
    return fmt::format("refresh every {} s, profiles {}", preferences.refreshInterval().count(),
                       preferences.powerProfiles().toJSON());
}

std::string RandomWalk::useApp() {
    AppModel& model = app_.model();
    // The numbers 4 to 7 all reach the default, so half of the draws check the helper and each
    // other action gets one in eight.
    switch (dice_.below(8)) {
    case 0: model.helper().install(); return "install the helper";
    case 1: model.helper().uninstall(); return "uninstall the helper";
    case 2: model.helper().resetHelper(); return "reset the helper";
    case 3: model.rediscoverSensors(); return "search for sensors";
    default: model.helper().refreshStatus(); return "check the helper";
    }
}

std::string RandomWalk::endApp() {
    stage_.launchedAt.reset();
    if (dice_.oneIn(3)) {
        app_.quit();
        return "quit the app";
    }
    app_.crash();
    return "kill the app";
}

std::string RandomWalk::dropConnections() {
    const bool isForGood = dice_.oneIn(2);
    app_.helper.dropConnections(isForGood ? ConnectionLoss::invalidated : ConnectionLoss::interrupted);
    return isForGood ? "invalidate the connections" : "interrupt the connections";
}

std::string RandomWalk::changeHang() {
    // A helper that hangs or does not run is brought back, so two draws in a row do not hang it
    // twice.
    if (app_.helper.isHung() || !app_.helper.isRunning()) {
        app_.helper.recover();
        return "the helper answers";
    }
    app_.helper.hang();
    return "the helper hangs";
}

// Half of the time, if the app runs, the helper first loses its line in the middle of its work.
// The fans go back to the system, the tap is told to let 0 to 5 writes through, and one tick makes
// the app act again. The crash then leaves the controller in whatever state those writes produced.
std::string RandomWalk::killHelper() {
    std::string deed = "kill the helper";
    if (stage_.launchedAt && dice_.oneIn(2)) {
        // From automatic mode, so that it dies somewhere in the sequence of writes that takes the fans.
        app_.model().helper().restoreSystemControl([](const auto&) {});
        app_.settle();
        stage_.helperLine.writesLeft = dice_.below(6);
        // The number has to go into the text before the tick, as the tap counts it down with each
        // write.
        deed += fmt::format(" after {} writes", *stage_.helperLine.writesLeft);
        app_.tick();
        // Lifted again, or the helper that runs next on this line would have its writes refused
        // too.
        stage_.helperLine.writesLeft.reset();
    }
    app_.helper.crash();
    if (!dice_.oneIn(3))
        return deed;
    stage_.launchedAt.reset();
    app_.crash();
    return deed + ", and the app with it";
}

std::string RandomWalk::changeOtherClient() {
    if (dice_.oneIn(4)) {
        stage_.otherClient.reset();
        return "the other client goes";
    }
    // This replaces an earlier connection, so there is at most one other client at a time.
    stage_.otherClient = app_.helper.connect(HelperConstants::machServiceName, [](ConnectionLoss) {});
    // Two masters would undo each other's work, so it gives orders only in the app's absence.
    if (stage_.launchedAt || app_.helper.isHung() || dice_.oneIn(2)) {
        stage_.otherClient->send(encodeRequest(ProtocolVersionRequest()), [](const LinkReply&) {});
        return "another client connects";
    }
    // Negative, huge, infinite and undefined speeds are among the orders. The fan index runs from
    // -1 to 2, of which only 0 and 1 name a fan. The cast comes before the subtraction, since 0 -
    // 1 in an unsigned type would wrap around to a huge number.
    constexpr double speeds[] = {-1, 0, 1199, 3000, 6001, 1e300, INFINITY, NAN};
    const SetTargetRequest request{dice_.pick(speeds), static_cast<std::int64_t>(dice_.below(4)) - 1};
    stage_.otherClient->send(encodeRequest(request), [](const LinkReply&) {});
    return fmt::format("another client asks for {} rpm of fan {}", request.rpm, request.fanIndex);
}

/// Otherwise troubles would pile up until the app hardly ever held the fans.
std::string RandomWalk::putThingsRight() {
    // The faults go first, so that the status check or the launch at the end no longer runs into
    // them. Heat, mode and the other client stay as they are.
    for (const char* const assignment : {"fault=none", "asleep=no", "helper=enabled"})
        set(assignment);
    stage_.appLine.isUnreadable = stage_.helperLine.isUnreadable = {};
    app_.helper.recover();
    if (stage_.launchedAt)
        app_.model().helper().refreshStatus();
    else
        launch();
    return "put things right";
}

std::string RandomWalk::set(const std::string& assignment) {
    app_.mac.set(assignment);
    return assignment;
}

// The time is taken before the app starts, because the referee takes a fan as known to this run of
// the app only if its last command came later than the launch.
void RandomWalk::launch() {
    stage_.launchedAt = app_.clock.uptime();
    app_.launch();
}

// Advances in pieces and checks after each: 0.6 s become 0.25, 0.25 and 0.1 s with three checks. A
// duration of 0 s still gives one advance by nothing and one check. A broken rule ends it early,
// with the rest of the time not passed.
void RandomWalk::pass(Seconds duration) {
    const Instant end = app_.clock.uptime() + duration;
    while (!brokenRule_) {
        const Seconds left = std::max<Seconds>(end - app_.clock.uptime(), 0s);
        app_.advance(std::min(left, checkInterval));
        brokenRule_ = referee_.check();
        if (left <= checkInterval)
            break;
    }
}

} // namespace kelvra

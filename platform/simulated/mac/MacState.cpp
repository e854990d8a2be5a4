/*
 * Advances the simulated temperatures, fans and battery through time and derives sensor readings
 * and power from them. advanceTo settles the battery first, then cuts the elapsed time into short
 * steps; each step moves the fans, then the chip, then the board. These form a loop: a warmer chip
 * raises the fan targets, and the added airflow lowers the temperature the chip tends to. The
 * wobble is a function of the state's time alone, so the same state gives the same readings again.
 */
#include "platform/simulated/mac/MacState.h"

#include "support/Numbers.h"

#include <cmath>
#include <span>

namespace kelvra {

namespace {

constexpr double roomCelsius = 25;
constexpr ClosedRange<double> fractions{0, 1};
constexpr ClosedRange<double> fanSpeeds{SimulatedFan::minimumRPM, SimulatedFan::maximumRPM};

// Lags are time constants: after one of them about 63 % of the way to the goal is done, after
// three about 95 %.
constexpr Seconds fanLag = 1.5s;
constexpr Seconds chipLag = 7s;
constexpr Seconds boardLag = 70s;
// Goals are held fixed within a step although fans and chip depend on each other, so steps stay
// below the shortest lag.
constexpr Seconds longestStep = 1s;
/// By then even the board has forgotten where it began.
constexpr Seconds horizon = 10 * boardLag;

/// Wanders through −1…1 without a period that the eye would catch. Each seed goes its own way.
double drift(Instant time, double seed) {
    const double seconds = time.time_since_epoch().count();
    return 0.6 * std::sin(seconds / 6.1 + 7 * seed) + 0.4 * std::sin(seconds / (1.3 + seed) + 131 * seed);
}

// Closes the gap exponentially, so a long step cannot overshoot. With a goal of 95, a value of 48
// and a step as long as the lag, the result is 95 − 47 × 0.368 ≈ 77.7.
void approach(double& value, double goal, Seconds step, Seconds lag) {
    value = goal + (value - goal) * std::exp(-step / lag);
}

/// How hard the chip works, in 0…1.
double activity(const MacState& state) {
    if (state.settings.isAsleep)
        return 0;
    // A load from the settings wins over the host's. The clamp matters at the ends, where the
    // wobble of up to 0.04 would leave the range.
    return clamped(state.settings.load.value_or(state.hostLoad.fraction) + 0.04 * drift(state.time, 0.5), fractions);
}

/// Lazy, like the real thing: quiet until the chip is warm, and content with some 90 °C under full load.
double firmwareTarget(double chipCelsius, std::size_t fan) {
    // At 72 °C or less the first fan gets the minimum, at 93 °C it is halfway (21 / 42), and from
    // 114 °C at the maximum. The second fan runs 2.5 % of the range faster, which is why the sum
    // is clamped again below.
    const double speed = clamped((chipCelsius - 72) / 42, fractions) + 0.025 * static_cast<double>(fan);
    return std::round(clamped(std::lerp(fanSpeeds.lower, fanSpeeds.upper, speed), fanSpeeds));
}

void takeStep(MacState& state, Seconds step) {
    constexpr double passiveAirflow = 0.45;
    // The blueprint's fan count must not exceed the two fans the state has room for.
    const auto fans = std::span(state.fans).first(state.blueprint().fanCount);
    double airflow = fans.empty() ? passiveAirflow : 0;
    for (std::size_t index = 0; index < fans.size(); ++index) {
        SimulatedFan& fan = fans[index];
        if (!fan.isManual)
            fan.targetRPM = firmwareTarget(state.chipCelsius, index);
        // The target is clamped only for the motion; a manual target outside the limits stays
        // readable as it was written.
        approach(fan.rpm, clamped(fan.targetRPM, fanSpeeds), step, fanLag);
        airflow += fan.rpm / fanSpeeds.upper / static_cast<double>(fans.size());
    }

    state.time += step;
    // A CPU temperature fixed by the settings is left alone. Otherwise full load tends to 25 + 95
    // = 120 °C in still air and to 25 + 95 / 1.75 ≈ 79 °C with all fans at their maximum.
    if (!state.settings.cpu)
        approach(state.chipCelsius, roomCelsius + (19 + 76 * activity(state)) / (1 + 0.75 * airflow), step, chipLag);
    approach(state.boardCelsius, state.chipCelsius, step, boardLag);
}

} // namespace

std::optional<double> MacState::celsius(const MacBlueprint::Sensor& sensor) const {
    if (settings.fault == SimulatedSettings::Fault::sensors)
        return std::nullopt;
    if (sensor.heat == MacBlueprint::Heat::none)
        return 0;
    // With the board at 48 °C, a share of 0.13 gives 28 + 0.13 × 20 = 30.6 °C, give or take 0.1.
    if (sensor.heat == MacBlueprint::Heat::board)
        return std::lerp(roomCelsius + 3, boardCelsius, sensor.share) + 0.1 * drift(time, sensor.share);
    // The work moves from core to core, but none overtakes the hottest.
    const double gap = (1 - sensor.share) * std::abs(chipCelsius - roomCelsius);
    // The wobble is never larger than the gap, so no reading passes the chip's. At 95 °C a share
    // of 0.9 has a gap of 7 and reads 88 ± 1.2; a share of 1 has none and does not wobble.
    return chipCelsius - gap - std::min(gap, 1.2) * drift(time, sensor.share);
}

double MacState::systemWatts() const {
    return 4.5 + 41 * activity(*this);
}

// At a charge of 0.78 this is 140 × 0.22 = 30.8 W. The cap of 45 W holds up to a charge of about
// 0.68, and the floor of 8 W lets the battery reach exactly 1, where charging stops.
double MacState::batteryWatts() const {
    if (settings.power == SimulatedSettings::Power::battery)
        return -systemWatts();
    // Charging tapers off towards the end.
    return batteryCharge < 1 ? clamped(140 * (1 - batteryCharge), {8.0, 45.0}) : 0;
}

void MacState::advanceTo(Instant now) {
    // A clock that went backwards counts as no time passed; the state then just takes over the new
    // time.
    const Seconds elapsed = std::max<Seconds>(now - time, 0s);
    // Uses the whole elapsed time, not the part simulated below, at the power that applied at its
    // start.
    batteryCharge = clamped(batteryCharge + batteryWatts() * (elapsed / 1h) / batteryWattHours, {0.02, 1.0});

    const Seconds simulated = std::min(elapsed, horizon);
    // 2.5 s become three steps of 0.83 s, and the horizon limits the count to 700. With no time
    // elapsed there are no steps, and the division by their number is never reached.
    const int steps = roundedToInt(std::ceil(simulated / longestStep));
    // Steps advance the time themselves, so it starts back by what they will add; a longer gap is
    // skipped up to there.
    time = now - simulated;
    for (int step = 0; step < steps; ++step)
        takeStep(*this, simulated / steps);
    // Removes the rounding error left by adding up the steps.
    time = now;
}

// A fixed CPU temperature applies at once instead of by lag, and once it is lifted the chip drifts
// on from there.
void MacState::applySettings() {
    chipCelsius = settings.cpu.value_or(chipCelsius);
    // An odd count means asleep. Comparing with its parity counts each change once, so repeated
    // calls with the same settings add nothing.
    if (settings.isAsleep != (sleepTransitions % 2 == 1))
        ++sleepTransitions;
}

} // namespace kelvra

/*
 * Turns a snapshot and the system's thermal state into a translated verdict with a level, a
 * headline, advice and a word for the pressure. The checks run from the least information to the
 * most: no sensors, sensors without values, throttling, and finally the worst level among the
 * readings. The first that applies decides.
 */
#include "Kelvra/model/ThermalStatus.h"

#include "Kelvra/services/Translation.h"

namespace kelvra {

namespace {

QString pressureWord(ThermalState state) {
    switch (state) {
    case ThermalState::nominal: return localized("Nominal");
    case ThermalState::fair: return localized("Fair");
    case ThermalState::serious: return localized("Serious");
    case ThermalState::critical: return localized("Critical");
    }
    // Reached only by a value outside the enumerators, as a cast could produce.
    return localized("Unknown");
}

// Used for the hot level alone; throttling and the critical level bring their own advice.
QString adviceWhenHot(const HardwareSnapshot& snapshot) {
    if (snapshot.fans.empty())
        return localized(
            "This Mac has no fans. Quit heavy apps you aren't using, and keep it on a hard, flat surface.");
    return localized("The fans are working hard. Quit heavy apps you aren't using, and keep the vents clear.");
}

} // namespace

ThermalStatus ThermalStatus::checking(ThermalState state) {
    return {TemperatureLevel::cool, localized("Checking your Mac…"), localized("Reading sensors."),
            pressureWord(state)};
}

ThermalStatus ThermalStatus::of(const HardwareSnapshot& snapshot, ThermalState state) {
    const QString pressure = pressureWord(state);
    // Both lists must be empty to conclude that there are no sensors. If only the readings are
    // missing, the next check treats the sensors as pending.
    if (snapshot.readings.empty() && snapshot.sensorsWithoutValue.empty())
        return {TemperatureLevel::cool, localized("No sensors found"),
                localized("Kelvra can't read this Mac's sensors. In a virtual machine, that's expected."), pressure};
    // The sensors are there, and only slow to answer.
    if (snapshot.readings.empty())
        return checking(state);

    const TemperatureLevel level = snapshot.worstLevel();
    if (isThrottling(state))
        return {std::max(level, TemperatureLevel::hot), localized("Your Mac is slowing down to cool off"),
                localized("macOS is limiting performance because of heat. Pause heavy work and give it some air."),
                pressure};

    switch (level) {
    case TemperatureLevel::cool:
        return {level, localized("Running cool"), localized("Everything is in a comfortable range."), pressure};
    case TemperatureLevel::warm:
        return {level, localized("Warm, and that's normal"),
                localized("Temperatures are up because your Mac is busy. Nothing to do."), pressure};
    case TemperatureLevel::hot: return {level, localized("Running hot"), adviceWhenHot(snapshot), pressure};
    // Leaves the switch for the return below, which also gives the function a result on every
    // path.
    case TemperatureLevel::critical: break;
    }
    return {level, localized("Too hot"),
            localized("Something is close to its limit. Save your work and let your Mac rest."), pressure};
}

} // namespace kelvra

/*
 * Spells out the hardware of five simulated machines and hands out the one that belongs to a
 * model. The builders name just the fields that differ from the struct's defaults, so a field left
 * out is a choice too. Their sensor tables decide which sensors exist and how MacState::celsius
 * turns the chip or board temperature into each reading. MacBlueprint::of builds all five on its
 * first call and from then on returns references into that one array, which thermometers and SMC
 * read functions keep.
 */
#include "platform/simulated/mac/MacBlueprint.h"

namespace kelvra {

namespace {

using enum MacBlueprint::Heat;

// clang-format off
MacBlueprint laptop() {
    // "Tp09" has share 1 and shows the chip's own temperature; with the chip at 95 °C and the room
    // at 25 °C, "Tp01" at 0.95 sits about 0.05 × 70 = 3.5 °C lower. "PMU tdie1" is listed twice on
    // purpose of its shares: both become services of their own, so a product name does not
    // identify a sensor. The sensors with heat none read a constant 0.
    return {
        .identifier = "SimulatedLaptop1,1",
        .fanCount = 2,
        .fanSwitch = MacBlueprint::FanSwitch::modeKeyAndTestSwitch,
        .smcSensors = {
            {"Tp01", chip, 0.95}, {"Tp05", chip, 0.98}, {"Tp09", chip, 1}, {"Tp0D", chip, 0.96}, {"Tp0H", chip, 0.93},
            {"Tp0L", chip, 0.97}, {"Tp0P", chip, 0.91}, {"Tp0T", chip, 0.94}, {"Tp0X", chip, 0.89}, {"Tp0b", chip, 0.92},
            {"Te05", chip, 0.84}, {"Te0L", chip, 0.81}, {"Te0P", chip, 0.83}, {"Te0S", chip, 0.79},
            {"Tg05", chip, 0.76}, {"Tg0D", chip, 0.78}, {"Tg0L", chip, 0.73}, {"Tg0T", chip, 0.75}, {"Tg0b", chip, 0.71},
            {"Tg0f", chip, 0.74},
            {"Tm02", board, 0.46}, {"Tm06", board, 0.44}, {"Tm08", board, 0.48}, {"Tm09", board, 0.43},
            {"TB0T", board, 0.13}, {"TB1T", board, 0.14}, {"TB2T", board, 0.12},
            {"TPCD", board, 0.58}, {"TVA0", board, 0.62}, {"TVD0", board, 0.67}, {"TVS0", board, 0.55},
            {"TW0P", board, 0.34},
            {"TA0P", board, 0.06}, {"TaLP", board, 0.29}, {"TaRF", board, 0.27}, {"TaTP", board, 0.32},
            {"Ts0P", board, 0.12}, {"Ts1P", board, 0.11}, {"Th0H", board, 0.56}, {"Th1H", board, 0.53},
            {"TI0P", board, 0.24}, {"TI1P", board, 0.22}, {"TL0P", board, 0.15},
            {"TD00", board, 0.21}, {"TD01", board, 0.19}, {"TR1d", board, 0.37}, {"TSCD", board, 0.41},
            {"Tz11", none, 0},
        },
        .hidSensors = {
            {"PMU tdie1", chip, 0.88}, {"PMU tdie2", chip, 0.86}, {"PMU tdie3", chip, 0.87}, {"PMU tdie1", chip, 0.85},
            {"PMU tdev1", board, 0.38}, {"PMU tdev2", board, 0.35}, {"PMU tdev3", none, 0}, {"PMU tcal", board, 0.5},
            {"NAND CH0 temp", board, 0.31}, {"NAND CH1 temp", board, 0.29}, {"gas gauge battery", board, 0.13},
            {"PMU TP1s", board, 0.4}, {"PMU TP2s", board, 0.36},
        },
    };
}

// The fan switch stays at its default, so the single fan is switched by "F0md" alone, without a
// test switch.
MacBlueprint desktop() {
    return {
        .identifier = "SimulatedDesktop1,1",
        .hasBattery = false,
        .fanCount = 1,
        .smcSensors = {
            {"Tp01", chip, 0.96}, {"Tp05", chip, 1}, {"Tp09", chip, 0.94}, {"Tp0D", chip, 0.97},
            {"Te05", chip, 0.83}, {"Te0L", chip, 0.8}, {"Tg05", chip, 0.76}, {"Tg0D", chip, 0.73},
            {"Tm02", board, 0.45}, {"TH0x", board, 0.3}, {"TVD0", board, 0.64}, {"TW0P", board, 0.33},
        },
        .hidSensors = {
            {"PMU tdie1", chip, 0.88}, {"NAND CH0 temp", board, 0.31}, {"PMU tdev1", board, 0.37},
            {"PMU tdev2", board, 0.34},
        },
    };
}

// Fixed-point numbers give the fan speeds the type fpe2 and the temperatures sp78. Without HID
// sensors the HID side answers with an empty list, and the battery stays because its default is
// true.
MacBlueprint legacy() {
    return {
        .identifier = "SimulatedLegacy1,1",
        .numbers = MacBlueprint::Numbers::fixedPoint,
        .reportsPower = false,
        .fanCount = 2,
        .fanSwitch = MacBlueprint::FanSwitch::bitMask,
        .smcSensors = {
            {"TC0P", board, 0.7}, {"TC0D", chip, 0.95}, {"TC1C", chip, 1}, {"TC2C", chip, 0.97}, {"TCXC", chip, 0.98},
            {"TCGC", chip, 0.79}, {"TG0P", board, 0.6}, {"TM0P", board, 0.45}, {"TH0a", board, 0.3},
            {"TB0T", board, 0.13}, {"TPCD", board, 0.58}, {"TW0P", board, 0.34}, {"Ts0P", board, 0.12},
        },
    };
}

// With no fans the SMC still reports "FNum" as 0, and the chip is cooled by the constant passive
// airflow. The sensor at share 1 is a HID one here; the warmest SMC sensor reaches only 0.77.
MacBlueprint fanless() {
    return {
        .identifier = "SimulatedFanless1,1",
        .smcSensors = {
            {"Tg05", chip, 0.77}, {"Tg0D", chip, 0.74}, {"Tm02", board, 0.47}, {"Ts0P", board, 0.19},
            {"TD00", board, 0.23},
        },
        .hidSensors = {
            {"PMU tdie1", chip, 1}, {"PMU tdie2", chip, 0.96}, {"PMU tdie1", chip, 0.93}, {"PMU tdev1", board, 0.4},
            {"PMU tcal", board, 0.5}, {"NAND CH0 temp", board, 0.32}, {"gas gauge battery", board, 0.14},
        },
    };
}
// clang-format on

MacBlueprint bare() {
    // Power reporting keeps its default of true but has no effect, since without an SMC no key is
    // wired at all.
    return {.identifier = "SimulatedBare1,1", .hasSMC = false, .hasBattery = false};
}

} // namespace

// The enumerator's value is the index, so the builders must stand in the order of SimulatedModel.
// A value beyond the array makes at() throw.
const MacBlueprint& MacBlueprint::of(SimulatedModel model) {
    // Static, because callers keep references to single sensors long after this call; the array
    // must neither move nor change.
    static const std::array<MacBlueprint, allCases<SimulatedModel>.size()> blueprints{laptop(), desktop(), legacy(),
                                                                                      fanless(), bare()};
    return blueprints.at(static_cast<std::size_t>(model));
}

} // namespace kelvra

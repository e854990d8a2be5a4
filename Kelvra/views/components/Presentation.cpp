/*
 * Translates the model's enumerations and the fan engine's state into titles, symbol names and
 * colour roles. The functions keep no state and are overloaded by type, which lets `allTitles`
 * call `title` for whichever enumeration it is given. In the switches, the last case breaks out to
 * a return after the switch, so every path returns a value. There is no default label, so a
 * compiler that checks switches can point out a newly added case.
 */
#include "Kelvra/views/components/Presentation.h"

#include "Kelvra/services/Translation.h"
#include "support/Overloaded.h"

namespace kelvra {

QString title(TemperatureLevel level) {
    switch (level) {
    case TemperatureLevel::cool: return localized("Cool");
    case TemperatureLevel::warm: return localized("Warm");
    case TemperatureLevel::hot: return localized("Hot");
    case TemperatureLevel::critical: break;
    }
    return localized("Critical");
}

ColorRole color(TemperatureLevel level) {
    // Cool is teal and warm is orange. Hot and critical also pass orange in, but `redWhenHot`
    // replaces it with red.
    return redWhenHot(level, level == TemperatureLevel::cool ? ColorRole::teal : ColorRole::orange);
}

ColorRole redWhenHot(TemperatureLevel level, ColorRole otherwise) {
    // The comparison relies on the levels being declared from coolest to hottest. A level inserted
    // out of order would get the wrong colour.
    return level >= TemperatureLevel::hot ? ColorRole::red : otherwise;
}

QString title(SensorCategory category) {
    switch (category) {
    case SensorCategory::cpu: return localized("CPU");
    case SensorCategory::gpu: return localized("GPU");
    case SensorCategory::memory: return localized("Memory");
    case SensorCategory::storage: return localized("Storage");
    case SensorCategory::battery: return localized("Battery");
    case SensorCategory::power: return localized("Power");
    case SensorCategory::wireless: return localized("Wireless");
    case SensorCategory::enclosure: return localized("Enclosure");
    case SensorCategory::other: break;
    }
    return localized("Other");
}

// The names are string literals, so callers may keep the pointer. They identify symbols and are
// not shown as text, which is why they are not localized, unlike the titles.
const char* symbolName(SensorCategory category) {
    switch (category) {
    case SensorCategory::cpu: return "cpu";
    case SensorCategory::gpu: return "square.stack.3d.up";
    case SensorCategory::memory: return "memorychip";
    case SensorCategory::storage: return "internaldrive";
    case SensorCategory::battery: return "battery.75percent";
    case SensorCategory::power: return "bolt";
    case SensorCategory::wireless: return "wifi";
    case SensorCategory::enclosure: return "laptopcomputer";
    case SensorCategory::other: break;
    }
    return "sensor";
}

// A sensor can be remembered by its id while the snapshot has no reading for it. The id then
// stands in, so the text still says which sensor is meant.
QString sensorName(const std::string& id, const HardwareSnapshot& snapshot) {
    const auto reading = snapshot.reading(id);
    return verbatim(reading ? reading->sensor.name : id);
}

QString title(CurvePreset preset) {
    switch (preset) {
    // The label differs from the case's name: `quiet` is shown as "Silent".
    case CurvePreset::quiet: return localized("Silent");
    case CurvePreset::balanced: return localized("Balanced");
    case CurvePreset::performance: return localized("Performance");
    case CurvePreset::custom: return localized("Custom");
    case CurvePreset::target: break;
    }
    return localized("Target");
}

// `coolingStateLabel` shows these titles too, so a change here also changes the state text while
// the app controls the fans.
QString title(CoolingMode mode) {
    switch (mode) {
    case CoolingMode::automatic: return localized("Automatic");
    case CoolingMode::curve: return localized("Smart Curve");
    case CoolingMode::fixed: return localized("Fixed Speed");
    case CoolingMode::max: break;
    }
    return localized("Full Speed");
}

const char* symbolName(CoolingMode mode) {
    switch (mode) {
    case CoolingMode::automatic: return "leaf";
    case CoolingMode::curve: return "chart.line.uptrend.xyaxis";
    case CoolingMode::fixed: return "dial.medium";
    case CoolingMode::max: break;
    }
    return "wind";
}

QString coolingStateLabel(const FanControlEngine::State& state, CoolingMode mode) {
    using Engine = FanControlEngine;
    // Each alternative of the state needs its own lambda here; one that no lambda accepts stops
    // the build instead of showing a wrong label.
    return std::visit(Overloaded{
                          [&](const Engine::Controlling&) {
                              // The mode matters in this state alone. Automatic mode combined with
                              // active control is labelled as heat protection; with `curve`, for
                              // example, the label is the mode's own title, "Smart Curve".
                              return mode == CoolingMode::automatic ? localized("Heat protection · Max") : title(mode);
                          },
                          [](const Engine::Failed&) { return localized("Error"); },
                          [](const Engine::System&) { return localized("Managed by macOS"); },
                          [](const Engine::Emergency&) { return localized("macOS (safety)"); },
                          [](const Engine::NoData&) { return localized("macOS (no data)"); },
                          [](const Engine::NeedsHelper&) { return localized("Needs setup"); },
                      },
                      state);
}

} // namespace kelvra

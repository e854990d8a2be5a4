/*
 * Describes the panel as plain values, apart from any widget. The caller fills the inputs, one
 * function derives the content, and an empty optional or list tells the panel to hide that part.
 */
#pragma once

#include "Kelvra/views/components/theme/Theme.h"
#include "KelvraCore/control/CoolingSettings.h"
#include "KelvraCore/insights/AppActivity.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"

namespace kelvra {

/// Which rows and controls the menu-bar panel has below its header.
struct PanelContent {
    struct Inputs {
        // Held by reference, so the snapshot must live until the content has been made. The
        // content copies what it keeps.
        const HardwareSnapshot& snapshot;
        UnidentifiedSensors unidentified = UnidentifiedSensors::excluded;
        std::vector<AppActivity> topApps;
        CoolingSettings cooling;
        bool isHelperReady = false;
    };

    struct Temperature {
        SensorCategory category = SensorCategory::cpu;
        double celsius = 0;
        ColorRole color = ColorRole::primary;

        bool operator==(const Temperature&) const = default;
    };

    std::vector<Temperature> temperatures;
    std::optional<double> watts;
    // At most three, in the order in which they were given.
    std::vector<AppActivity> apps;
    /// Without fans the rest is left out too.
    std::vector<FanStatus> fans;
    CoolingMode mode = CoolingMode::automatic;
    // Set only in curve mode.
    std::optional<CurvePreset> profile;
    bool offersSetup = false;

    [[nodiscard]] static PanelContent of(const Inputs& inputs);
};

} // namespace kelvra

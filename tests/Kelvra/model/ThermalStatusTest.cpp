/*
 * Runs a table of CPU temperatures, system thermal states and fan counts through
 * ThermalStatus::of, and checks the level and the wording of the result.
 */
#include "Kelvra/model/ThermalStatus.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using enum TemperatureLevel;

TEST(ThermalStatus, NamesTheWorstOfTheSensorsAndTheSystemsPressure) {
    // The worse of the two sources sets the level: 50° under serious pressure is hot, and 100°
    // under nominal pressure is critical. From serious pressure on, the headline speaks of slowing
    // down even when the sensors read critical. Without a sensor the level stays cool, though the
    // pressure is still reported.
    const struct {
        std::optional<double> cpu;
        ThermalState state;
        std::size_t fans;
        TemperatureLevel level;
        const char *headline, *advice, *pressure;
    } cases[] = {
        {{}, ThermalState::critical, 1, cool, "No sensors found", "virtual machine", "Critical"},
        {50, ThermalState::nominal, 1, cool, "Running cool", "comfortable range", "Nominal"},
        {70, ThermalState::fair, 1, warm, "Warm, and that's normal", "Nothing to do", "Fair"},
        {90, ThermalState::fair, 1, hot, "Running hot", "The fans are working hard", "Fair"},
        {90, ThermalState::fair, 0, hot, "Running hot", "This Mac has no fans", "Fair"},
        {100, ThermalState::nominal, 1, critical, "Too hot", "Save your work", "Nominal"},
        {50, ThermalState::serious, 1, hot, "Your Mac is slowing down to cool off", "limiting", "Serious"},
        {100, ThermalState::critical, 1, critical, "Your Mac is slowing down to cool off", "limiting", "Critical"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.headline);
        // The fans are default-made, as just their number counts: none of them changes the advice
        // at 90°.
        HardwareSnapshot snapshot{.fans = std::vector<FanStatus>(row.fans)};
        if (row.cpu)
            snapshot.readings = {{{.category = SensorCategory::cpu, .isIdentified = true}, *row.cpu}};
        const ThermalStatus status = ThermalStatus::of(snapshot, row.state);
        EXPECT_EQ(status.level, row.level);
        EXPECT_EQ(status.headline.toStdString(), row.headline);
        // The advice in the table is a fragment of the detail text.
        EXPECT_THAT(status.detail.toStdString(), testing::HasSubstr(row.advice));
        EXPECT_EQ(status.pressure.toStdString(), row.pressure);
    }
}

} // namespace
} // namespace kelvra

/*
 * Feeds a table of display choices and optional readings to MenuBarContent::of and checks the
 * symbol and text that come back.
 */
#include "Kelvra/model/MenuBarContent.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

using enum MenuBarDisplay;

TEST(MenuBarContent, ShowsWhatTheUserChoseOfWhatThereIs) {
    // A value that is absent drops out of the text: both without a fan speed gives "90°", and
    // fanSpeed without one falls back to the temperature. 72.5 is shown as 72° but 2400.5 as
    // 2,401. An absent text and an empty one are different results.
    const struct {
        MenuBarDisplay display;
        std::optional<double> cpu, rpm;
        MenuBarContent expected;
    } cases[] = {{temperature, 52, 1200, {"thermometer.low", "52°"}},
                 {temperature, {}, 1200, {"thermometer.low", {}}},
                 {fanSpeed, 100, 2400.5, {"fan", "2,401"}},
                 {fanSpeed, 52, {}, {"fan", "52°"}},
                 {both, 72.5, 1200, {"thermometer.medium", "72° · 1,200"}},
                 {both, 90, {}, {"thermometer.high", "90°"}},
                 {both, {}, 0, {"thermometer.low", "0"}},
                 {both, {}, {}, {"thermometer.low", ""}},
                 {iconOnly, 100, 1200, {"exclamationmark.triangle.fill", {}}}};
    for (const auto& [display, cpu, rpm, expected] : cases) {
        const auto reading = cpu ? std::optional(SensorReading{{.category = SensorCategory::cpu}, *cpu}) : std::nullopt;
        const auto content = MenuBarContent::of(display, reading, TemperatureUnit::celsius, rpm);
        EXPECT_EQ(std::tie(content.symbol, content.text), std::tie(expected.symbol, expected.text));
    }
}

} // namespace
} // namespace kelvra

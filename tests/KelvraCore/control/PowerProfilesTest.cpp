/*
 * Checks the JSON form of the power profiles and the choice of a cooling mode by power source. The
 * name given by a supply becomes a source through currentPowerSource, and the profiles map that
 * source to a mode.
 */
#include "KelvraCore/control/PowerProfiles.h"

#include "support/DecodingError.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

// A supply whose type the test sets by hand. It never reports a change, as onChange drops its
// callback.
struct NamedSupply final : PowerSupply {
    std::optional<std::string> type;

    [[nodiscard]] std::optional<std::string> providingType() const override { return type; }
    Subscription onChange(std::function<void()>) override { return {}; }
};

TEST(PowerProfiles, KeepsItsStoredFormAndNeedsEveryKey) {
    EXPECT_EQ(PowerProfiles().toJSON(), R"({"isEnabled":false,"onBattery":"automatic","onAdapter":"curve"})");
    const PowerProfiles profiles{.isEnabled = true, .onBattery = CoolingMode::fixed, .onAdapter = CoolingMode::max};
    EXPECT_EQ(PowerProfiles::fromJSON(profiles.toJSON()), profiles);

    // In turn: a missing key, a mode in the wrong case, JSON that is no object, and no JSON.
    for (const char* text : {R"({"isEnabled":false,"onBattery":"automatic"})",
                             R"({"isEnabled":false,"onBattery":"Max","onAdapter":"curve"})", "[]", ""})
        EXPECT_THROW(std::ignore = PowerProfiles::fromJSON(text), DecodingError) << text;
}

TEST(PowerProfiles, TakesEverySupplyButTheBatteryForTheAdapter) {
    NamedSupply supply;
    // Without a type there is no source, rather than a default one.
    EXPECT_EQ(currentPowerSource(supply), std::nullopt);

    // The match is exact, so "battery power" in lower case counts as the adapter and gets its
    // default mode, curve.
    const std::pair<const char*, CoolingMode> cases[] = {{"Battery Power", CoolingMode::automatic},
                                                         {"battery power", CoolingMode::curve},
                                                         {"UPS Power", CoolingMode::curve}};
    for (const auto& [type, mode] : cases) {
        supply.type = type;
        EXPECT_EQ(PowerProfiles().mode(currentPowerSource(supply).value()), mode) << type;
    }
}

} // namespace
} // namespace kelvra

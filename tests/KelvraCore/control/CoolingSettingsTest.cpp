/*
 * Checks how CoolingSettings are written to JSON and read back, which defaults fill missing keys,
 * which values are refused with which message, and which curve a preset selects. Most cases start
 * from one complete stored document and change a few keys, so that a result can be traced to that
 * change.
 */
#include "KelvraCore/control/CoolingSettings.h"

#include "support/json/JSON.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

// Heat protection and the target differ from their defaults of true and 80, so a key that was
// skipped while reading would show up in the comparison.
constexpr const char* stored = R"({"mode": "curve", "preset": "custom",
    "customCurve": {"points": [{"temperature": 40, "speed": 0.2}, {"temperature": 60.5, "speed": 1}]},
    "source": {"sensor": {"id": "smc.TC0P"}}, "fixedSpeed": 0.25, "targetCelsius": 70,
    "automaticHeatProtection": false})";

/// The stored settings with these keys replaced, or removed by null.
CoolingSettings decodedWith(const char* changes) {
    // Parses the text anew on each call, so the changes of one case can't leak into the next. The
    // result goes back through text, because fromJSON has to do its own parsing.
    JSON object = parseJSON(stored);
    const JSON replacements = parseJSON(changes);
    for (const auto& [key, value] : replacements.items())
        if (value.is_null())
            object.erase(key);
        else
            object[key] = value;
    return CoolingSettings::fromJSON(jsonText(object));
}

TEST(CoolingSettings, KeepsItsStoredForm) {
    const CoolingSettings settings{.mode = CoolingMode::curve,
                                   .automaticHeatProtection = false,
                                   .preset = CurvePreset::custom,
                                   .customCurve = FanCurve({{40, 0.2}, {60.5, 1}}),
                                   .source = ChosenSensor{"smc.TC0P"},
                                   .fixedSpeed = 0.25,
                                   .targetCelsius = 70};
    EXPECT_EQ(CoolingSettings::fromJSON(stored), settings);
    // Compares parsed JSON and not text, so spacing doesn't matter.
    EXPECT_EQ(parseJSON(settings.toJSON()), parseJSON(stored));

    // A source without details is stored as an empty object under its name. The last text leaves
    // out the "source" key, but still matches as a part of the whole.
    const std::pair<TemperatureSource, const char*> sources[] = {{HottestCPU(), R"("source":{"hottestCPU":{}})"},
                                                                 {HottestGPU(), R"("source":{"hottestGPU":{}})"},
                                                                 {HottestOverall(), R"({"hottestOverall":{}})"}};
    for (const auto& [source, text] : sources) {
        const CoolingSettings chosen{.source = source};
        EXPECT_THAT(chosen.toJSON(), testing::HasSubstr(text));
        EXPECT_EQ(CoolingSettings::fromJSON(chosen.toJSON()), chosen);
    }
}

// Missing keys take their defaults, true and 80, and an unknown key beside the source is skipped.
// The ends of the ranges are valid: 55 and 95 for the target, 0 and 1 for the speed, and negative
// zero equals zero.
TEST(CoolingSettings, ReadsWhatOtherVersionsWrote) {
    const CoolingSettings settings = decodedWith(
        R"({"automaticHeatProtection": null, "targetCelsius": null, "source": {"hottestGPU": {}, "note": 1}})");
    EXPECT_TRUE(settings.automaticHeatProtection);
    EXPECT_EQ(settings.targetCelsius, 80);
    EXPECT_EQ(settings.source, TemperatureSource(HottestGPU()));
    EXPECT_NO_THROW(decodedWith(R"({"targetCelsius": 55, "fixedSpeed": -0.0})"));
    EXPECT_NO_THROW(decodedWith(R"({"targetCelsius": 95, "fixedSpeed": 1})"));
}

// Pins the order of the checks as well as the texts. A missing key is reported before any range,
// as with a target of 0 and no fixed speed, and the target's range comes before the speed's. In a
// source only known names are counted, so "note" alone makes zero and two known names make two;
// both give the same message.
TEST(CoolingSettings, NamesTheFirstThingThatIsWrong) {
    const struct {
        const char* changes;
        const char* message;
    } cases[] = {{R"({"targetCelsius": 54.9})", "Temperature target out of range"},
                 {R"({"targetCelsius": 95.5, "fixedSpeed": 2})", "Temperature target out of range"},
                 {R"({"fixedSpeed": 1.2})", "Fixed speed 1.2 is outside 0…1"},
                 {R"({"targetCelsius": 0, "fixedSpeed": null})", R"(No value for the key "fixedSpeed")"},
                 {R"({"mode": "turbo"})", R"(Unknown value "turbo")"},
                 {R"({"customCurve": {"points": []}})", "A curve needs 2–16 points, got 0"},
                 {R"({"source": {"hottestCPU": {}, "hottestGPU": {}}})", "Invalid number of keys found, expected one."},
                 {R"({"source": {"note": {}}})", "Invalid number of keys found, expected one."},
                 {R"({"source": {"hottestCPU": 1}})", "Expected an object but found number"},
                 {R"({"source": {"sensor": {}}})", R"(No value for the key "id")"}};
    for (const auto& entry : cases)
        EXPECT_THAT([&] { return decodedWith(entry.changes); },
                    testing::ThrowsMessage<DecodingError>(testing::StrEq(entry.message)))
            << entry.changes;
}

// The stored curve is used only under the custom preset. The target preset builds its curve from
// the stored 70, and the quiet one ignores both.
TEST(CoolingSettings, FollowsThePresetsCurve) {
    EXPECT_EQ(decodedWith("{}").activeCurve(), FanCurve({{40, 0.2}, {60.5, 1}}));
    EXPECT_EQ(decodedWith(R"({"preset": "target"})").activeCurve(), targetCurve(70));
    EXPECT_EQ(decodedWith(R"({"preset": "quiet"})").activeCurve(), presetCurve(CurvePreset::quiet));
}

} // namespace
} // namespace kelvra

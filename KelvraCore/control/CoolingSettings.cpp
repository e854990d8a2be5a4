/*
 * Converts the cooling settings to and from JSON text, and picks the curve that they call for.
 * Reading fills a local object that starts from the defaults and hands it back only after the last
 * range check, so a `DecodingError` on the way yields no half-read settings. The helpers for curve
 * and source come in pairs, and each decoder expects the shape that its encoder writes.
 */
#include "KelvraCore/control/CoolingSettings.h"

#include "support/json/JSON.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

/// In the order of `TemperatureSource`'s alternatives.
constexpr std::array sourceKeys{"hottestCPU", "hottestGPU", "hottestOverall", "sensor"};

JSON encodeCurve(const FanCurve& curve) {
    JSON points = JSON::array();
    for (const auto& [temperature, speed] : curve.points())
        points.push_back({{"temperature", temperature}, {"speed", speed}});
    return {{"points", std::move(points)}};
}

FanCurve decodeCurve(const JSON& object) {
    std::vector<CurvePoint> points;
    for (const JSON& point : asArray(requiredMember(object, "points")))
        points.push_back({asNumber(requiredMember(point, "temperature")), asNumber(requiredMember(point, "speed"))});
    // Throws on misplaced points, where the constructor would silently shift them.
    return FanCurve::validated(std::move(points));
}

JSON encodeSource(const TemperatureSource& source) {
    JSON payload = JSON::object();
    if (const auto* const sensor = std::get_if<ChosenSensor>(&source))
        payload["id"] = sensor->id;
    return {{sourceKeys[source.index()], std::move(payload)}};
}

// Exactly one known key must be present, and its position picks the alternative: "hottestGPU" is
// at 1 and comes from the array, "sensor" is at 3, past its end, and needs an id.
TemperatureSource decodeSource(const JSON& object) {
    const auto isPresent = [&](const char* key) { return asObject(object).contains(key); };
    if (std::ranges::count_if(sourceKeys, isPresent) != 1)
        throw DecodingError("Invalid number of keys found, expected one.");

    const auto key = std::ranges::find_if(sourceKeys, isPresent);
    // Applies to the sources without a payload too, which is why `encodeSource` writes an empty
    // object for them.
    const JSON& payload = asObject(requiredMember(object, *key));
    const auto index = static_cast<std::size_t>(key - sourceKeys.begin());
    const std::array<TemperatureSource, 3> withoutPayload{HottestCPU(), HottestGPU(), HottestOverall()};
    if (index < withoutPayload.size())
        return withoutPayload[index];
    return ChosenSensor{asText(requiredMember(payload, "id"))};
}

} // namespace

CoolingSettings CoolingSettings::fromJSON(std::string_view text) {
    const JSON object = parseJSON(text);
    CoolingSettings settings;
    if (const JSON* const protection = optionalMember(object, "automaticHeatProtection"))
        settings.automaticHeatProtection = asBoolean(*protection);
    settings.mode = asCase<CoolingMode>(requiredMember(object, "mode"));
    settings.preset = asCase<CurvePreset>(requiredMember(object, "preset"));
    settings.customCurve = decodeCurve(requiredMember(object, "customCurve"));
    settings.source = decodeSource(requiredMember(object, "source"));
    settings.fixedSpeed = asNumber(requiredMember(object, "fixedSpeed"));
    // May be absent, which keeps the default of 80.
    if (const JSON* const target = optionalMember(object, "targetCelsius"))
        settings.targetCelsius = asNumber(*target);

    // Checked whatever the preset is, so an unused target can still reject the text.
    if (!targetRange.contains(settings.targetCelsius))
        throw DecodingError("Temperature target out of range");
    if (!FanCurve::speedRange.contains(settings.fixedSpeed))
        throw DecodingError(fmt::format("Fixed speed {} is outside 0…1", shortestDecimal(settings.fixedSpeed)));
    return settings;
}

std::string CoolingSettings::toJSON() const {
    return jsonText({{"mode", rawValue(mode)},
                     {"preset", rawValue(preset)},
                     {"customCurve", encodeCurve(customCurve)},
                     {"source", encodeSource(source)},
                     {"fixedSpeed", fixedSpeed},
                     {"targetCelsius", targetCelsius},
                     {"automaticHeatProtection", automaticHeatProtection}});
}

// The target preset is handled first because `presetCurve` would build it for the default 80 and
// ignore the user's target. Only `custom` comes back empty and falls through to the user's own
// curve.
FanCurve CoolingSettings::activeCurve() const {
    return preset == CurvePreset::target ? targetCurve(targetCelsius) : presetCurve(preset).value_or(customCurve);
}

} // namespace kelvra

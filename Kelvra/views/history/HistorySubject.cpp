/*
 * Turns a target and a snapshot into what the detail sheet says about it: texts, symbol, tint,
 * current value and the key of its series. HistorySubject::of picks a helper by the kind of
 * target, and format later writes the current value and the statistics alike. Where the snapshot
 * has no match, fields keep their defaults, but the series key is set regardless, so that the
 * history can still be looked up.
 */
#include "Kelvra/views/history/HistorySubject.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "KelvraCore/insights/HistoryStore.h"
#include "support/Overloaded.h"

namespace kelvra {
namespace {

HistorySubject sensorSubject(const std::string& id, const HardwareSnapshot& snapshot) {
    const auto reading = snapshot.reading(id);
    // A sensor without a reading is named by its ID. It is given no thresholds, as its category is
    // not known here.
    if (!reading)
        return {.seriesKey = id, .title = verbatim(id), .symbolName = "thermometer.medium"};
    const Sensor& sensor = reading->sensor;
    return {.seriesKey = id,
            .title = verbatim(sensor.name),
            .subtitle = title(sensor.category) + " · " + verbatim(sensor.rawKey),
            .symbolName = symbolName(sensor.category),
            .tint = color(reading->level()),
            .currentValue = reading->celsius,
            .thresholds = thresholds(sensor.category)};
}

HistorySubject categorySubject(SensorCategory category, const std::vector<CategorySummary>& summaries) {
    HistorySubject subject{.seriesKey = HistoryStore::key(category),
                           .title = title(category),
                           .symbolName = symbolName(category),
                           .thresholds = thresholds(category)};
    // Without a summary the title, symbol and thresholds of the category still stand; the subtitle
    // and the current value are not filled in.
    if (const auto summary = std::ranges::find(summaries, category, &CategorySummary::category);
        summary != summaries.end()) {
        subject.subtitle =
            localized("Hottest of %n sensors, now %1", summary->count).arg(verbatim(summary->hottest.sensor.name));
        subject.tint = color(summary->level());
        subject.currentValue = summary->hottest.celsius;
    }
    return subject;
}

HistorySubject fanSubject(int index, const std::vector<FanStatus>& fans) {
    HistorySubject subject{.quantity = HistorySubject::Quantity::fanSpeed,
                           .seriesKey = HistoryStore::keyForFan(index),
                           .title = localized("Fan"),
                           .symbolName = "fan"};
    // Fans are matched by their own index, not by their place in the list: with fans 0 and 2,
    // index 2 finds the second. Without a match the title stays the general one.
    if (const auto fan = std::ranges::find(fans, index, &FanStatus::index); fan != fans.end()) {
        subject.title = verbatim(fan->name);
        subject.subtitle = rpmRangeText(fan->minimumRPM, fan->maximumRPM);
        subject.currentValue = fan->currentRPM;
    }
    return subject;
}

HistorySubject powerSubject(std::optional<double> watts) {
    return {.quantity = HistorySubject::Quantity::power,
            .seriesKey = HistoryStore::systemPowerKey,
            .title = localized("Power Draw"),
            .subtitle = localized("Everything this Mac is using, including the display"),
            .symbolName = "bolt.fill",
            .tint = ColorRole::yellow,
            .currentValue = watts};
}

} // namespace

// The setting for unidentified sensors affects the summaries of a category alone; a single sensor
// is looked up by its ID whatever the setting.
HistorySubject HistorySubject::of(const DetailTarget& target, const HardwareSnapshot& snapshot,
                                  UnidentifiedSensors unidentified) {
    return std::visit(Overloaded{[&](const SensorTarget& sensor) { return sensorSubject(sensor.id, snapshot); },
                                 [&](CategoryTarget group) {
                                     return categorySubject(group.category, snapshot.summaries(unidentified));
                                 },
                                 [&](FanTarget fan) { return fanSubject(fan.index, snapshot.fans); },
                                 [&](SystemPowerTarget) { return powerSubject(snapshot.systemPower); }},
                      target);
}

QString HistorySubject::format(std::optional<double> value, TemperatureUnit unit) const {
    // Only a missing value becomes a dash. A measured 0, such as the speed of a fan at rest, is
    // written as a number.
    if (!value)
        return "—";
    switch (quantity) {
    case Quantity::temperature: return temperatureText(*value, unit, 1);
    case Quantity::fanSpeed: return rpmText(*value);
    // Power leaves the switch for the return below it, so that the function ends with a return on
    // each path.
    case Quantity::power: break;
    }
    return formatWatts(*value);
}

} // namespace kelvra

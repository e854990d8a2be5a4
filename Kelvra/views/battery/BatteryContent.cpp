/*
 * Turns a hardware snapshot into the finished texts and numbers of the Battery page, without
 * touching a widget. `of` first settles the two cases that have nothing to show, then gathers the
 * verdict, the rows and the temperature. The rows keep a fixed order, but some are left out when
 * their reading is missing, so their number can change between snapshots.
 */
#include "Kelvra/views/battery/BatteryContent.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "support/Numbers.h"
#include "support/locale/DurationTexts.h"
#include "support/locale/NumberTexts.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

/// Less is the trickle of a battery at rest.
constexpr double smallestFlowWatts = 0.5;

// The order of the checks matters. A recommended service comes first and gives its verdict even
// where the capacity is empty, and the last return may read the capacity only because the check
// before it has ruled out an empty one.
BatteryContent::Health healthOf(const BatteryInfo& battery) {
    const auto capacity = battery.health();
    if (battery.condition() == BatteryInfo::Condition::serviceRecommended)
        return {.isHealthy = false,
                .capacity = capacity,
                .title = localized("Service recommended"),
                .explanation = localized("It holds noticeably less charge than when new. An Apple Store or authorized "
                                         "provider can replace it.")};
    // The explanation names the figure that is missing. If both are, it names the full charge.
    if (!capacity)
        return {.isHealthy = false,
                .capacity = std::nullopt,
                .title = localized("Health unknown"),
                .explanation = battery.fullChargeCapacity
                                   ? localized("The battery doesn't report how much charge it held when new, so its "
                                               "health can't be judged.")
                                   : localized("The battery doesn't report how much charge it holds when full, so its "
                                               "health can't be judged.")};
    // The capacity is a fraction, so 0.87 reads as 87%. It is not capped here: 1.03 reads as 103%.
    return {.isHealthy = true,
            .capacity = capacity,
            .title = localized("Battery is healthy"),
            .explanation = localized("It holds %1% of its original charge. Apple considers anything above 80% normal.")
                               .arg(roundedToInteger(*capacity * 100))};
}

// The wattage is named only if the adapter reports it: 67 while charging gives "67 W adapter ·
// charging", and no wattage gives "Power adapter · charging".
QString powerSourceText(const BatteryInfo& battery) {
    if (!battery.isPluggedIn)
        return localized("Battery");
    if (!battery.adapterWatts)
        return battery.isCharging ? localized("Power adapter · charging") : localized("Power adapter");
    return (battery.isCharging ? localized("%1 W adapter · charging") : localized("%1 W adapter"))
        .arg(*battery.adapterWatts);
}

// The sign tells the direction and moves into the label, so -12 becomes "Draining at" with 12 W. A
// flow of 0.3 W either way gives no row, while exactly 0.5 W still does.
std::optional<BatteryContent::Fact> powerFlow(const BatteryInfo& battery) {
    const auto watts = battery.power();
    if (!watts || std::abs(*watts) < smallestFlowWatts)
        return std::nullopt;
    return BatteryContent::Fact{*watts > 0 ? localized("Charging at") : localized("Draining at"),
                                formatWatts(std::abs(*watts))};
}

QString timeText(std::chrono::minutes time) {
    return verbatim(hoursAndMinutesText(time, UnitWidth::wide));
}

// The detour through double loses nothing up to 2^53, far more than a count of cycles or mAh
// reaches.
QString countText(std::int64_t count) {
    return verbatim(wholeNumberText(static_cast<double>(count)));
}

std::vector<BatteryContent::Fact> factsOf(const BatteryInfo& battery, std::optional<double> systemPower) {
    std::vector<BatteryContent::Fact> facts{{localized("Power source"), powerSourceText(battery)}};
    if (const auto flow = powerFlow(battery))
        facts.push_back(*flow);
    // One number serves both directions, so the label has to say whether it counts towards full or
    // towards empty.
    if (battery.minutesRemaining)
        facts.push_back({battery.isCharging ? localized("Until full") : localized("Time left"),
                         timeText(std::chrono::minutes(*battery.minutesRemaining))});
    if (systemPower)
        facts.push_back({localized("Mac is using"), formatWatts(*systemPower)});
    // This row and the next are always there and say so in words when a value is missing. Both
    // counts go into a single `arg` call, which fills the places in one pass and does not search
    // an inserted text for further places.
    facts.push_back(
        {localized("Cycle count"),
         battery.cycleCount
             ? localized("%1 of %2 rated").arg(countText(*battery.cycleCount), countText(battery.ratedCycles))
             : localized("Not reported")});
    const auto full = battery.fullChargeCapacity;
    const auto design = battery.designCapacity;
    // Either figure can be missing by itself. A full charge of 4500 with a design of 5000 shows
    // both, a full charge alone shows just that, and a design alone still appears, as what the
    // battery held when new.
    facts.push_back({localized("Full charge"),
                     full && design ? localized("%1 mAh (new: %2 mAh)").arg(countText(*full), countText(*design))
                     : full         ? localized("%1 mAh").arg(countText(*full))
                     : design       ? localized("Not reported (new: %1 mAh)").arg(countText(*design))
                                    : localized("Not reported")});
    return facts;
}

std::optional<double> sensorCelsius(const HardwareSnapshot& snapshot) {
    const auto hottest = snapshot.hottest({SensorCategory::battery});
    return hottest ? std::optional(hottest->celsius) : std::nullopt;
}

// For a battery that does not respond as a whole. One answering part means that only some are
// silent; with no parts listed, the general text is used.
QString silenceOf(const BatteryInfo& battery) {
    if (std::ranges::any_of(battery.parts, &BatteryPart::isResponding))
        return localized(
            "Not all of this Mac's batteries answer. Kelvra keeps asking, and shows their charge and health as "
            "soon as every one does.");
    return localized("Kelvra keeps asking, and shows it here as soon as it answers.");
}

} // namespace

std::variant<BatteryContent, BatteryContent::Unavailable> BatteryContent::of(const HardwareSnapshot& snapshot) {
    if (!snapshot.battery)
        return Unavailable{.symbol = "battery.0percent",
                           .title = localized("No Battery"),
                           .explanation = localized("This Mac runs on wall power.")};
    const BatteryInfo& battery = *snapshot.battery;
    // Has to come before the facts are gathered, so that a silent battery is not shown as a table
    // of missing values.
    if (!battery.isResponding)
        return Unavailable{
            .symbol = "hourglass", .title = localized("Battery Not Responding"), .explanation = silenceOf(battery)};
    // The battery's own temperature wins. The hottest battery sensor stands in for it, and without
    // either the value stays empty.
    return BatteryContent{.health = healthOf(battery),
                          .charge = battery.charge,
                          .facts = factsOf(battery, snapshot.systemPower),
                          .celsius = battery.celsius ? battery.celsius : sensorCelsius(snapshot)};
}

} // namespace kelvra

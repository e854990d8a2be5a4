/*
 * Decides from each snapshot whether to notify the user of lasting heat. evaluate passes the
 * hottest processor reading and the hottest battery reading to a Watch each, and posts when
 * advance reports an alert as due. The two share no timing, so an alert about one does not hold
 * back the other.
 */
#include "Kelvra/services/AlertCenter.h"

#include "Kelvra/services/Translation.h"

#include <QUuid>

namespace kelvra {

namespace {

QString temperatureText(const SensorReading& reading, TemperatureUnit unit) {
    return verbatim(format(unit, reading.celsius, 0, UnitLetter::hidden));
}

Notification alert(const QString& title, const QString& body) {
    // A fresh identifier for each alert keeps it from replacing an earlier one.
    return {.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(),
            .title = title.toStdString(),
            .body = body.toStdString()};
}

Notification processorAlert(const SensorReading& reading, TemperatureUnit unit) {
    return alert(
        localized("%1 is at %2").arg(verbatim(reading.sensor.name), temperatureText(reading, unit)),
        localized("It's been running hot for a while. Quit heavy apps you aren't using, and keep the vents clear."));
}

Notification batteryAlert(const SensorReading& reading, TemperatureUnit unit) {
    return alert(
        localized("Battery is warm (%1)").arg(temperatureText(reading, unit)),
        localized("Heat ages batteries. Move your Mac somewhere cooler, and avoid charging it under heavy load."));
}

} // namespace

AlertCenter::AlertCenter(NotificationCenter& notifications, const Bundle& bundle)
    : notifications_(notifications), canPost_(bundle.identifier().has_value()) {}

void AlertCenter::evaluate(const HardwareSnapshot& snapshot, const Preferences& preferences) {
    if (!preferences.alertsEnabled()) {
        // Only the start of the heat is forgotten. lastSent stays, so switching alerts off and on
        // does not shorten the cooldown.
        processor_.since.reset();
        battery_.since.reset();
        return;
    }

    // The hottest part may change from one snapshot to the next without restarting the count, as
    // the watch follows the group and not a sensor.
    const auto chip = snapshot.hottest({SensorCategory::cpu, SensorCategory::gpu});
    if (chip && processor_.advance(chip->celsius, preferences.alertThreshold(), snapshot.date))
        post(processorAlert(*chip, preferences.unit()));

    const auto cell = snapshot.hottest({SensorCategory::battery});
    if (cell && battery_.advance(cell->celsius, batteryLimit, snapshot.date))
        post(batteryAlert(*cell, preferences.unit()));
}

bool AlertCenter::Watch::advance(double celsius, double limit, Date now) {
    // Once the clock has been set back, dates in the future would silence the alerts until it has caught up.
    lastSent = std::min(lastSent, now);
    // One reading below the limit restarts the count. With heat from 12:00:00 on, 12:00:29 is too
    // early and 12:00:30 sends; if it lasts, the next alert can come at 12:15:30.
    since = celsius >= limit ? std::optional(std::min(since.value_or(now), now)) : std::nullopt;
    if (!since || now - *since < sustain || now - lastSent < cooldown)
        return false;
    lastSent = now;
    return true;
}

void AlertCenter::post(const Notification& notification) {
    // The watch has already counted the alert as sent, so the cooldown runs even when nothing can
    // be posted.
    if (canPost_)
        notifications_.post(notification);
}

} // namespace kelvra

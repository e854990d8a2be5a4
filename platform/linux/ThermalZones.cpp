/*
 * Judges heat by comparing each zone's temperature with that zone's trip points and keeping the
 * worst verdict. The first query looks for the zones and caches them with their trips; later
 * queries read only temperatures. One mutex covers the whole query, because the cache and the time
 * of the last call both change inside a const method.
 */
#include "platform/linux/ThermalZones.h"

#include "platform/linux/ReadingAges.h"
#include "support/Numbers.h"

#include <fmt/core.h>

#include <utility>

namespace kelvra {

namespace {

constexpr double fairMarginMillidegrees = 5000;

} // namespace

ThermalState ThermalZones::state() const {
    const std::scoped_lock lock(mutex_);
    if (!zones_)
        zones_ = zonesWithTrips();
    const Instant now = clock_.uptime();
    const Instant oldest = readingAges::oldestOfInterval(std::exchange(lastCall_, now), now);

    ThermalState worst = ThermalState::nominal;
    for (Zone& zone : *zones_) {
        const auto millidegrees = zone.temperature->numbers({"temp"}, oldest).front();
        for (const Trip& trip : zone.trips) {
            // With a trip at 95000, a reading of 95000 takes the trip's state, 90000 to 94999
            // gives fair, and 89999 leaves the verdict alone.
            if (millidegrees >= trip.millidegrees)
                worst = std::max(worst, trip.state);
            else if (millidegrees >= trip.millidegrees - fairMarginMillidegrees)
                worst = std::max(worst, ThermalState::fair);
        }
    }
    return worst;
}

std::vector<ThermalZones::Trip> ThermalZones::tripsOf(const SysfsFolder& zone) {
    std::vector<Trip> trips;
    for (const int number : zone.numbers("trip_point_", "_type")) {
        const auto type = zone.constant(fmt::format("trip_point_{}_type", number));
        // An unparsable temperature leaves this empty, and an empty optional compares below zero,
        // so the test that follows drops it before it is dereferenced.
        const auto millidegrees =
            parseNumber<int>(zone.constant(fmt::format("trip_point_{}_temp", number)).value_or(""));
        // An active trip only starts a fan, and one that is not in use reads zero or less.
        if (type && type != "active" && millidegrees > 0)
            trips.push_back({static_cast<double>(*millidegrees),
                             type == "passive" ? ThermalState::serious : ThermalState::critical});
    }
    return trips;
}

std::vector<ThermalZones::Zone> ThermalZones::zonesWithTrips() const {
    const Path classFolder = root_ / "sys/class/thermal";
    std::vector<Zone> zones;
    for (const std::string& entry : entryNames(classFolder)) {
        SysfsFolder zone(classFolder / entry);
        // A zone without a `mode` is kept. The list is never rebuilt, so a zone's mode counts as
        // it was at the first query.
        if (auto trips = tripsOf(zone); !trips.empty() && zone.constant("mode") != "disabled")
            zones.push_back({std::make_unique<AttributeReader>(zone.path(), clock_, AttributeReader::usualPatience),
                             std::move(trips)});
    }
    return zones;
}

} // namespace kelvra

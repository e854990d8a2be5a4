/*
 * Turns the model's live snapshot and the preferences into plain values for the sidebar to show.
 * Three helpers each work out one part, and `of` puts them together anew on each call, so nothing
 * is kept between calls.
 */
#include "Kelvra/views/root/SidebarContent.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/ValueTexts.h"

namespace kelvra {
namespace {

std::vector<SidebarContent::PageEntry> pagesOf(const AppModel& model) {
    const HardwareSnapshot& snapshot = model.liveSnapshot();
    const auto hottest = snapshot.hottest();
    const auto rpm = model.fastestFanRPM();
    std::vector<SidebarContent::PageEntry> pages{
        {Destination::overview, {}},
        {Destination::sensors, hottest ? temperatureText(hottest->celsius, model.preferences().unit()) : QString()},
        {Destination::fans, rpm ? rpmText(*rpm) : QString()}};
    // Without a battery there is no page for it at all, while a battery of unknown charge keeps
    // its page and only lacks the badge.
    if (const auto& battery = snapshot.battery)
        pages.push_back({Destination::battery, battery->charge ? fractionText(*battery->charge) : QString()});
    return pages;
}

std::vector<SensorReading> pinnedOf(const AppModel& model) {
    std::vector<SensorReading> pinned;
    // A pin without a reading is passed over here but stays in the preferences, so it comes back
    // with its reading.
    for (const std::string& id : model.preferences().pinnedSensorIDs())
        if (auto reading = model.liveSnapshot().reading(id))
            pinned.push_back(std::move(*reading));
    return pinned;
}

SidebarContent::Status statusOf(const AppModel& model) {
    const HardwareSnapshot& snapshot = model.liveSnapshot();
    // Joined at the end, so a single fact has no separator, and no facts give an empty subtitle,
    // which `SidebarStatus` hides.
    QStringList facts;
    if (!snapshot.fans.empty())
        facts.append(coolingStateLabel(model.cooling().state(), model.preferences().cooling().mode));
    if (snapshot.systemPower)
        facts.append(formatWatts(*snapshot.systemPower));
    const ThermalStatus status = model.thermalStatus();
    return {.level = status.level, .title = status.headline, .subtitle = facts.join(" · ")};
}

} // namespace

SidebarContent SidebarContent::of(const AppModel& model) {
    return {.pages = pagesOf(model), .pinned = pinnedOf(model), .status = statusOf(model)};
}

} // namespace kelvra

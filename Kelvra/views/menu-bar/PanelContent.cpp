/*
 * Turns a snapshot, the cooling settings and the helper's state into the rows and controls to
 * show. It is a plain function of its inputs, so equal inputs give equal content.
 */
#include "Kelvra/views/menu-bar/PanelContent.h"

#include "Kelvra/views/components/Presentation.h"

namespace kelvra {
namespace {

constexpr std::size_t mostApps = 3;

} // namespace

PanelContent PanelContent::of(const Inputs& inputs) {
    const CoolingSettings& cooling = inputs.cooling;
    PanelContent content{.watts = inputs.snapshot.systemPower,
                         .apps = inputs.topApps,
                         .fans = inputs.snapshot.fans,
                         .mode = cooling.mode,
                         .profile = cooling.mode == CoolingMode::curve ? std::optional(cooling.preset) : std::nullopt,
                         .offersSetup = cooling.needsFanHelper() && !inputs.isHelperReady};
    // Taking the smaller size keeps resize from adding blank apps: five become the first three,
    // two stay two.
    content.apps.resize(std::min(content.apps.size(), mostApps));
    // Keeps the order of the summaries and drops categories that are not main ones. Each row shows
    // its category's hottest reading.
    for (const CategorySummary& summary : inputs.snapshot.summaries(inputs.unidentified))
        if (std::ranges::count(mainCategories, summary.category) > 0)
            content.temperatures.push_back({.category = summary.category,
                                            .celsius = summary.hottest.celsius,
                                            .color = redWhenHot(summary.level(), ColorRole::primary)});
    return content;
}

} // namespace kelvra

/*
 * Ties a pop-up menu to the temperature source in the cooling preferences. A pick is written to
 * the preferences by its index, and refresh reads them back and rebuilds the items. Both
 * directions rely on the first three items standing in the order of automaticSources.
 */
#include "Kelvra/views/fans/curve/SourcePicker.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/PopUp.h"

namespace kelvra {
namespace {

/// In the order of the menu.
const std::array<TemperatureSource, 3> automaticSources{HottestCPU(), HottestGPU(), HottestOverall()};

} // namespace

SourcePicker::SourcePicker(AppModel& model)
    : Stack(Qt::Horizontal, 8), model_(model), popUp_(new PopUp(localized("Follow"))) {
    setToolTip(
        localized("The temperature the curve reacts to. Right-click any sensor in Sensors to follow it instead."));
    add((new Label(popUp_->accessibleName()))->rigid());
    add(popUp_);
    // The empty item and a chosen sensor sit at 3 and 4, past the automatic sources, so picking
    // them leaves the settings as they are.
    connect(popUp_, &PopUp::chosen, this, [&model](std::size_t index) {
        if (index < automaticSources.size())
            model.preferences().editCooling(
                [index](CoolingSettings& settings) { settings.source = automaticSources[index]; });
    });
}

void SourcePicker::refresh() {
    const TemperatureSource& source = model_.preferences().cooling().source;
    QStringList items{localized("Hottest CPU sensor"), localized("Hottest GPU sensor"), localized("Hottest sensor")};
    // For a chosen sensor the search ends at 3, which is then replaced by 4, the last of five
    // items.
    qsizetype current = std::ranges::find(automaticSources, source) - automaticSources.begin();
    if (const auto* const chosen = std::get_if<ChosenSensor>(&source)) {
        items << QString() << sensorName(chosen->id, model_.liveSnapshot());
        current = items.size() - 1;
    }
    popUp_->setItems(items);
    popUp_->setCurrentIndex(static_cast<int>(current));
}

} // namespace kelvra

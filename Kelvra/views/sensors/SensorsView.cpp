/*
 * Shows the sensors with a search field and a switch for the unidentified ones. The model, the
 * preferences and the search field all lead to `refresh`, which gathers the readings, sorts them,
 * cuts them into sections and hands those to the list. It works everything out anew each time, so
 * it does not matter which signal came first.
 */
#include "Kelvra/views/sensors/SensorsView.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Placeholder.h"
#include "Kelvra/views/components/controls/SearchField.h"
#include "Kelvra/views/components/layout/ScrollView.h"
#include "Kelvra/views/sensors/SensorList.h"

#include <limits>

namespace kelvra {

SensorsView::SensorsView(AppModel& model, ShowDetailAction showDetail)
    : Page(localized("Sensors")), model_(model), unidentified_(new Button),
      search_(new SearchField(localized("Filter sensors"))), list_(new SensorList(model, std::move(showDetail))),
      scroll_(scrollingPage(list_)),
      noResults_(new Placeholder("magnifyingglass", {}, localized("Check the spelling or try a new search."))),
      noSensors_(new Placeholder("thermometer.medium.slash", localized("No Sensors"),
                                 localized("Kelvra couldn't find any temperature sensors on this Mac."))) {
    unidentified_->setSymbol("line.3.horizontal.decrease.circle")->setCheckable(true);
    unidentified_->setAccessibleName(localized("Show Unidentified Sensors"));
    unidentified_->setToolTip(localized("Show sensors Kelvra found but doesn't have a name for yet"));
    addTool(unidentified_);
    addTool(search_);
    setBody(column(0, {scroll_, noResults_, noSensors_}));

    Preferences& preferences = model.preferences();
    // The click only changes the preference, whose own signal then runs `refresh`, which sets the
    // button to match. `setChecked` does not count as a click, so this does not go round in
    // circles.
    connect(unidentified_, &Button::clicked, &preferences, &Preferences::setShowsUnidentifiedSensors);
    connect(search_, &SearchField::textChanged, this, &SensorsView::refresh);
    connect(&model, &AppModel::displayRevisionChanged, this, &SensorsView::refresh);
    connect(&model, &AppModel::hasStartedChanged, this, &SensorsView::refresh);
    for (const auto changed : {&Preferences::unitChanged, &Preferences::pinnedSensorIDsChanged,
                               &Preferences::menuBarSensorIDChanged, &Preferences::showsUnidentifiedSensorsChanged})
        connect(&preferences, changed, this, &SensorsView::refresh);
    refresh();
}

void SensorsView::refresh() {
    std::vector<SensorReading> readings = model_.readings();
    // A sensor that is slow to answer keeps its row, without a value until it answers.
    const bool showsUnidentified = model_.preferences().showsUnidentifiedSensors();
    for (const Sensor& sensor : model_.liveSnapshot().sensorsWithoutValue)
        if (sensor.isIdentified || showsUnidentified)
            readings.push_back({.sensor = sensor, .celsius = std::numeric_limits<double>::quiet_NaN()});
    // Sorted only after the sensors without a value have joined, so that they take their usual
    // places. `sensorSections` relies on this order.
    std::ranges::stable_sort(readings, SensorReading::displayOrder);
    // Until the first reading comes, no count and no absence can be told.
    const bool hasStarted = model_.hasStarted();
    // Counted before the search narrows the list, and before the readings are moved away below.
    setSubtitle(hasStarted ? localized("%n sensors", static_cast<int>(readings.size())) : QString());
    unidentified_->setChecked(model_.preferences().showsUnidentifiedSensors());

    const QString searchText = search_->text();
    const std::vector<SensorSection> sections = sensorSections(std::move(readings), searchText);
    list_->setSections(sections);
    // At most one of the three shows. With no sections, a search text brings up `noResults_`;
    // without one, `noSensors_` waits until the model has started, and the body stays blank until
    // then.
    scroll_->setVisible(!sections.empty());
    noResults_->setTitle(localized("No Results for “%1”").arg(searchText));
    noResults_->setVisible(sections.empty() && !searchText.isEmpty());
    noSensors_->setVisible(sections.empty() && searchText.isEmpty() && hasStarted);
}

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/components/layout/Page.h"

namespace kelvra {

class AppModel;
class Button;
class Placeholder;
class ScrollView;
class SearchField;
class SensorList;

/// The page that lists every temperature sensor by category, with a search and a switch for the unidentified ones.
class SensorsView final : public Page {
public:
    SensorsView(AppModel& model, ShowDetailAction showDetail);

private:
    void refresh();

    AppModel& model_;
    Button* unidentified_;
    SearchField* search_;
    SensorList* list_;
    ScrollView* scroll_;
    Placeholder* noResults_;
    Placeholder* noSensors_;
};

} // namespace kelvra

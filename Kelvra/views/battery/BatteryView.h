#pragma once

#include "Kelvra/views/components/layout/Page.h"

namespace kelvra {

class AppModel;
class BatteryFacts;
class HealthHero;
class Placeholder;

/// The page on the battery's health and its live facts.
class BatteryView final : public Page {
public:
    explicit BatteryView(AppModel& model);

private:
    void refresh();

    const AppModel& model_;
    HealthHero* hero_;
    BatteryFacts* facts_;
    QWidget* battery_;
    Placeholder* unavailable_;
};

} // namespace kelvra

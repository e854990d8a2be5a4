/*
 * Takes a whole `BatteryContent` at a time and spreads it over fixed rows for charge and
 * temperature, with a varying number of fact rows between them.
 */
#pragma once

#include "Kelvra/views/battery/BatteryContent.h"
#include "Kelvra/views/components/layout/Card.h"
#include "Kelvra/views/components/layout/Rows.h"

namespace kelvra {

class Label;
class LevelBadge;
class Preferences;
class ProgressBar;
class TemperatureText;

/// The battery's live facts, as a table of labels and values.
class BatteryFacts final : public Card {
public:
    explicit BatteryFacts(const Preferences& preferences);

    void setBattery(const BatteryContent& content);

private:
    class FactRow;

    void alignValues();

    Label* chargeLabel_;
    ProgressBar* chargeBar_;
    Label* charge_;
    Rows<FactRow> facts_;
    Label* temperatureLabel_;
    TemperatureText* temperature_;
    LevelBadge* badge_;
    // Set in the constructor's body, as it is built from the widgets above.
    QWidget* temperatureRow_ = nullptr;
};

} // namespace kelvra

/*
 * Declares the card with a switch and two pop-ups for the modes on battery and on the adapter,
 * whose values live in the model and reach the controls through refresh().
 */
#pragma once

#include "Kelvra/views/components/layout/Card.h"
#include "KelvraCore/control/PowerProfiles.h"

namespace kelvra {

class AppModel;
class PopUp;
class Switch;

/// Lets the cooling mode follow the power source.
class PowerProfilesCard final : public Card {
public:
    explicit PowerProfilesCard(AppModel& model);

    void refresh();

private:
    [[nodiscard]] PopUp* makePicker(const QString& name, CoolingMode PowerProfiles::*profile);

    AppModel& model_;
    Switch* switch_;
    PopUp* onBattery_;
    PopUp* onAdapter_;
    QWidget* pickers_;
};

} // namespace kelvra

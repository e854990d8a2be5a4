/*
 * Builds the card that ties a cooling mode to each of two power sources. The switch and the
 * pop-ups write to the model, and refresh() brings the stored values back into the controls. The
 * controls keep no profile of their own, so refresh() has to run after the preferences change.
 */
#include "Kelvra/views/fans/PowerProfilesCard.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/PopUp.h"
#include "Kelvra/views/components/controls/Switch.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"

namespace kelvra {
namespace {

QWidget* labelled(PopUp* picker, const QString& symbolName) {
    return row(8, {new SymbolLabel(symbolName, picker->accessibleName()), picker});
}

} // namespace

// The members are initialised in the order of their declaration, which has to keep both pop-ups
// ahead of pickers_, because labelled() reads their names and places them in the row.
PowerProfilesCard::PowerProfilesCard(AppModel& model)
    : model_(model), switch_(new Switch(localized("Switch when plugging in or unplugging"))),
      onBattery_(makePicker(localized("On battery"), &PowerProfiles::onBattery)),
      onAdapter_(makePicker(localized("Plugged in"), &PowerProfiles::onAdapter)),
      pickers_(row(24, {labelled(onBattery_, "battery.75percent"), labelled(onAdapter_, "powerplug")})) {
    Stack* const texts =
        column(2, {paragraph(switch_->accessibleName(), fonts::headline),
                   paragraph(localized("You can still pick a mode by hand; it holds until the power source changes."),
                             fonts::callout, ColorRole::secondary)});
    setContent(*this, column(12, {row(8, {expanding(texts), switch_}), pickers_}));
    connect(switch_, &Switch::clicked, &model, &AppModel::setPowerProfilesEnabled);
}

// The member pointer says which field a choice is written to, so one handler serves both pop-ups.
PopUp* PowerProfilesCard::makePicker(const QString& name, CoolingMode PowerProfiles::*profile) {
    // The index is cast straight to a CoolingMode here and back in refresh(), so the titles must
    // be in the order of the enumerators, counted from 0.
    auto* const picker = new PopUp(name, allTitles<CoolingMode>());
    connect(picker, &PopUp::chosen, this, [this, profile](int index) {
        model_.preferences().editPowerProfiles(
            [&](PowerProfiles& profiles) { profiles.*profile = static_cast<CoolingMode>(index); });
    });
    return picker;
}

void PowerProfilesCard::refresh() {
    const PowerProfiles& profiles = model_.preferences().powerProfiles();
    switch_->setChecked(profiles.isEnabled);
    onBattery_->setCurrentIndex(static_cast<int>(profiles.onBattery));
    onAdapter_->setCurrentIndex(static_cast<int>(profiles.onAdapter));
    pickers_->setVisible(profiles.isEnabled);
}

} // namespace kelvra

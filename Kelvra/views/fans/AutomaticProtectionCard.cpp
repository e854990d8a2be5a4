/*
 * Shows the heat protection switch with a text on what it does. A click only writes the setting to
 * the preferences. The texts and the warning follow when refresh() reads it back, which FansView
 * triggers once the preferences report the change.
 */
#include "Kelvra/views/fans/AutomaticProtectionCard.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Switch.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"

namespace kelvra {
namespace {

// The limits 100 and 95 are also worded in CoolingStatusBanner.cpp and, for 100, in
// safetyFootnote() of FansView.cpp, so a changed limit has to be carried there too.
QString protectionText(TemperatureUnit unit) {
    return localized("At %1 on CPU or GPU, Kelvra requests full fan speed until both cool below %2. Otherwise macOS "
                     "controls the fans.")
        .arg(temperatureText(100, unit, 0, UnitLetter::shown), temperatureText(95, unit, 0, UnitLetter::shown));
}

} // namespace

AutomaticProtectionCard::AutomaticProtectionCard(AppModel& model)
    : model_(model), switch_(new Switch(localized("Heat protection"))), explanation_(paragraph()),
      warning_(
          paragraph(localized("Heat protection needs the helper. Until setup is complete, macOS stays in control."),
                    fonts::body, ColorRole::orange)) {
    auto* const title = new SymbolLabel("shield.lefthalf.filled", switch_->accessibleName(), fonts::headline);
    setContent(*this, column(8, {row(8, {title, spacer(), switch_}), explanation_, warning_}));
    // Captures the constructor's model because model_ is a const reference, through which the
    // preferences cannot be edited.
    connect(switch_, &Switch::clicked, this, [&model](bool isOn) {
        model.preferences().editCooling([isOn](CoolingSettings& settings) { settings.automaticHeatProtection = isOn; });
    });
}

void AutomaticProtectionCard::refresh() {
    const bool isOn = model_.preferences().cooling().automaticHeatProtection;
    switch_->setChecked(isOn);
    explanation_->setText(isOn ? protectionText(model_.preferences().unit())
                               : localized("Only macOS controls the fans in Automatic."));
    // With protection switched off the helper is not needed for it, so the warning stays hidden
    // even if setup is incomplete.
    warning_->setVisible(isOn && !model_.helper().isReady());
}

} // namespace kelvra

/*
 * Builds the alerts tab as a form of three sections: the switch, the adjustable limit for the
 * processors and the fixed limit for the battery. The controls hold no setting of their own: they
 * write to the model or its preferences and are redrawn by change signals. Both limit sections are
 * enabled only while alerts are on.
 */
#include "Kelvra/views/settings/AlertSettings.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Stepper.h"
#include "Kelvra/views/settings/Binding.h"
#include "Kelvra/views/settings/Form.h"

namespace kelvra {
namespace {

QString limitText(double celsius, const Preferences& preferences) {
    return temperatureText(celsius, preferences.unit(), 0, UnitLetter::shown);
}

QWidget* switchSection(AppModel& model) {
    auto* const control = new Switch(localized("Notify me when my Mac runs hot"));
    // Reads the stored preference, not the switch, so the control can be put back to what was
    // really saved.
    const auto show = [control, &model] { control->setChecked(model.preferences().alertsEnabled()); };
    follow(control, model.preferences(), &Preferences::alertsEnabledChanged, show);
    QObject::connect(control, &Switch::clicked, control, [&model, show](bool isOn) {
        // The call may leave the preference as it was, and then no change signal need come.
        // Without the `show()` after it, the switch would stay on although alerts are off.
        model.setAlertsEnabled(isOn);
        show(); // Off until the system has given its permission.
    });
    return section({
        .rows = {labelledRow(control)},
        .footer =
            localized("Alerts fire only after a temperature stays high for 30 seconds, and at most every 15 minutes."),
    });
}

QWidget* processorSection(Preferences& preferences) {
    auto* const value = new Label({}, fonts::body.tabular());
    auto* const stepper = new Stepper(localized("Alert above"), 1, Preferences::alertThresholds);
    // One function updates the text, the stepper and the accessible value together, so that a
    // screen reader gets the formatted temperature with its unit.
    const auto show = [value, stepper, &preferences] {
        value->setText(limitText(preferences.alertThreshold(), preferences));
        stepper->setValue(preferences.alertThreshold());
        setAccessibleValue(*stepper, value->text());
    };
    follow(stepper, preferences, &Preferences::alertThresholdChanged, show);
    // A new unit changes the wording but not the threshold, so the threshold's own signal would
    // not redraw this row.
    QObject::connect(&preferences, &Preferences::unitChanged, stepper, show);
    QObject::connect(stepper, &Stepper::edited, &preferences, &Preferences::setAlertThreshold);
    return section({
        .header = localized("CPU and GPU"),
        .rows = {labelledRow(localized("Alert above"), row(8, {value, stepper}))},
    });
}

QWidget* batterySection(const Preferences& preferences) {
    auto* const value = new Label({}, fonts::body.tabular(), ColorRole::secondary);
    // The limit is a constant, so the unit is the only thing to follow.
    follow(value, preferences, &Preferences::unitChanged,
           [value, &preferences] { value->setText(limitText(AlertCenter::batteryLimit, preferences)); });
    return section({.header = localized("Battery"), .rows = {labelledRow(localized("Alert above"), value)}});
}

} // namespace

AlertSettings::AlertSettings(AppModel& model) {
    Preferences& preferences = model.preferences();
    const Binding alerts{preferences, &Preferences::alertsEnabled, &Preferences::setAlertsEnabled,
                         &Preferences::alertsEnabledChanged};
    setContent(*this, form({switchSection(model), enabledWhile(alerts, processorSection(preferences)),
                            enabledWhile(alerts, batterySection(preferences))}));
}

} // namespace kelvra

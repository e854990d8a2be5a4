/*
 * Shows and edits the target temperature of the cooling settings. Slider and stepper both write to
 * the preferences in Celsius, and refresh copies the stored value back into both, which keeps them
 * in step. Texts are converted to the user's unit as they are written. A warning appears when the
 * engine is at full demand and the target is still met or passed.
 */
#include "Kelvra/views/fans/curve/TemperatureTargetView.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Slider.h"
#include "Kelvra/views/components/controls/Stepper.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"

namespace kelvra {
namespace {

Label* calloutLabel() {
    return new Label({}, fonts::callout.tabular(), ColorRole::secondary);
}

QWidget* warningLabel() {
    const QString text = localized(
        "Target reached or exceeded. Maximum speed requested. Reduce the workload if the temperature stays high.");
    return (new SymbolLabel("exclamationmark.triangle.fill", text, fonts::body, ColorRole::orange))->wrapping();
}

} // namespace

TemperatureTargetView::TemperatureTargetView(AppModel& model)
    : Stack(Qt::Vertical, 8), model_(model), value_(new Label({}, fonts::title2.bold().tabular())),
      stepper_(new Stepper(localized("Temperature target"), 1, targetRange)),
      slider_(new Slider(stepper_->accessibleName(), targetRange, 1)), lowest_(calloutLabel()),
      highest_(calloutLabel()), note_(paragraph({}, fonts::callout, ColorRole::secondary)), warning_(warningLabel()) {
    add(row(8, {new SymbolLabel("thermometer.medium", stepper_->accessibleName(), fonts::headline), spacer(), value_,
                stepper_}));
    add(row(8, {lowest_, slider_, highest_}));
    add(note_);
    add(warning_);

    const auto setTarget = [&model](double celsius) {
        model.preferences().editCooling([celsius](CoolingSettings& settings) { settings.targetCelsius = celsius; });
    };
    connect(stepper_, &Stepper::edited, this, setTarget);
    connect(slider_, &Slider::edited, this, setTarget);
}

// Needs a known temperature and an engine state equal to Controlling{1}. With a target of 80, a
// reading of 80 at Controlling{1} warns; the same reading at Controlling{0.9} does not, and
// neither does a missing one.
bool TemperatureTargetView::warns(double target, std::optional<double> currentTemperature,
                                  const FanControlEngine::State& state) {
    return currentTemperature && target <= *currentTemperature &&
           state == FanControlEngine::State(FanControlEngine::Controlling{1});
}

void TemperatureTargetView::refresh() {
    const CoolingSettings& settings = model_.preferences().cooling();
    const TemperatureUnit unit = model_.preferences().unit();
    const double target = settings.targetCelsius;
    value_->setText(temperatureText(target, unit, 0, UnitLetter::shown));
    stepper_->setValue(target);
    slider_->setValue(target);
    // The controls hold Celsius, so they are given the converted text to have them read out what
    // is shown.
    setAccessibleValue(*stepper_, value_->text());
    setAccessibleValue(*slider_, value_->text());
    lowest_->setText(temperatureText(targetRange.lower, unit));
    highest_->setText(temperatureText(targetRange.upper, unit));
    // The lead is subtracted in Celsius, before the conversion. Taken off a Fahrenheit value, the
    // same number would be a smaller difference.
    note_->setText(localized("Full speed starts at %1. The fan alone cannot guarantee a temperature limit.")
                       .arg(temperatureText(target - targetLead, unit, 0, UnitLetter::shown)));
    warning_->setVisible(
        warns(target, temperature(settings.source, model_.liveSnapshot(), {}), model_.cooling().state()));
}

} // namespace kelvra

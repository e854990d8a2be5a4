/*
 * Lets the user set one speed for all fans and shows what it means for each. The slider writes
 * fixedSpeed to the preferences while it is moved, and the page's refresh then brings the stored
 * value back to the percentage, the slider and the list of speeds.
 */
#include "Kelvra/views/fans/FixedSpeedSettings.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Slider.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/fans/SpokenPercent.h"

namespace kelvra {
namespace {

// One speed gives a different RPM for each fan, since rpmForSpeed() is asked fan by fan. Two fans
// read "A: … · B: …", and an empty list gives an empty string.
QString speedsText(const std::vector<FanStatus>& fans, double speed) {
    QStringList parts;
    for (const FanStatus& fan : fans)
        parts.append(verbatim(fan.name) + ": " + rpmText(fan.rpmForSpeed(speed)));
    return parts.join(" · ");
}

} // namespace

FixedSpeedSettings::FixedSpeedSettings(AppModel& model)
    : model_(model), percent_(new Label({}, fonts::title2.semibold().tabular())),
      slider_(new Slider(localized("Speed"), FanCurve::speedRange)),
      speeds_(paragraph({}, fonts::callout.tabular(), ColorRole::secondary)) {
    Stack* const header = row(8, {new Label(slider_->accessibleName(), fonts::headline), spacer(), percent_});
    Stack* const track = row(8, {new Symbol("tortoise", fonts::title3, ColorRole::secondary), slider_,
                                 new Symbol("hare", fonts::title3, ColorRole::secondary)});
    setContent(*this, column(12, {header->aligned(Qt::AlignBaseline), track, speeds_}));

    connect(slider_, &Slider::edited, this, [&model](double speed) {
        model.preferences().editCooling([speed](CoolingSettings& settings) { settings.fixedSpeed = speed; });
    });
    // The pending sleep is cancelled once the edit has ended, on top of the edits stored along the
    // way.
    connect(slider_, &Slider::editingEnded, &model, &AppModel::cancelPendingSleep);
}

void FixedSpeedSettings::refresh() {
    const double speed = model_.preferences().cooling().fixedSpeed;
    const std::vector<FanStatus>& fans = model_.liveSnapshot().fans;
    percent_->setText(fractionText(speed));
    slider_->setValue(speed);
    // The spoken value is set next to the visible one, so both have to change together.
    setAccessibleValue(*slider_, spokenPercent(speed));
    speeds_->setText(speedsText(fans, speed));
    speeds_->setVisible(!fans.empty());
}

} // namespace kelvra

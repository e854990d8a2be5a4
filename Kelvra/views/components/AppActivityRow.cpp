/*
 * Shows one app's share of the CPU as a row, and offers the name, symbol and color it uses as free
 * functions. `setApp` refills the same widgets, so a row can pass from one app to another.
 */
#include "Kelvra/views/components/AppActivityRow.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/AppIcon.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/ProgressBar.h"

namespace kelvra {

QString displayName(const AppActivity& app) {
    return app.isSystem() ? localized("macOS & system services") : verbatim(app.name);
}

// The system as a whole is tested first, so that it gets its own logo and not the gear of a single
// component.
const char* fallbackSymbol(std::string_view ownerID) {
    if (ownerID == AppActivity::systemID)
        return "applelogo";
    return isSystemComponentID(ownerID) ? "gearshape" : "terminal";
}

const char* fallbackSymbol(const HotMoment::Culprit& culprit) {
    return culprit.isSystemComponent() ? "gearshape" : "terminal";
}

// Takes percent, and each bound belongs to the higher color: 50 is red, 49.9 and 25 are orange,
// 24.9 is the accent.
ColorRole shareColor(double shareOfMac) {
    return shareOfMac >= 50 ? ColorRole::red : shareOfMac >= 25 ? ColorRole::orange : ColorRole::accent;
}

AppActivityRow::AppActivityRow()
    : Stack(Qt::Horizontal, 8), icon_(new AppIcon(20)), name_(new Label), bar_(new ProgressBar(80)),
      percent_(new Label({}, fonts::body.tabular(), ColorRole::secondary)) {
    combinedForAccessibility(this);
    add(icon_);
    add(expanding(name_));
    add(bar_);
    add(percent_->aligned(Qt::AlignRight, 48));
}

void AppActivityRow::setApp(const AppActivity& app) {
    icon_->setApp(app.bundlePath, fallbackSymbol(app.id));
    name_->setText(displayName(app));
    // The bar wants a fraction, the color a percentage: a share of 30 fills 0.3 of it in orange.
    bar_->setFraction(app.shareOfMac / 100, shareColor(app.shareOfMac));
    percent_->setText(percentText(app.shareOfMac));
}

} // namespace kelvra

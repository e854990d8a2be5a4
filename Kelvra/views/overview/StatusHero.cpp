/*
 * Shows the model's thermal verdict: a symbol in a circle, a headline with its detail, the busiest
 * app and, at the side, the thermal pressure. The widgets are made once, and refresh writes the
 * present status into them. Signals for the display revision, the thermal state, the start and the
 * top apps run it, and the constructor calls it last, when the widgets it writes to exist.
 */
#include "Kelvra/views/overview/StatusHero.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/LevelSymbol.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/AppActivityRow.h"
#include "Kelvra/views/components/AppIcon.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"

namespace kelvra {

// The app line is built from the icon and the text, so those two fields must stay declared ahead
// of it in the class.
StatusHero::StatusHero(const AppModel& model)
    : Stack(Qt::Horizontal, 16), model_(model), level_(new Symbol({}, Font{28}.semibold())),
      headline_(paragraph({}, fonts::largeTitle.bold())), detail_(paragraph({}, fonts::title3, ColorRole::secondary)),
      appIcon_(new AppIcon(16, fonts::callout)),
      appText_(new Label({}, fonts::callout.tabular(), ColorRole::secondary)),
      // A long name gives way, not the share after it.
      appLine_(row(6, {appIcon_, appText_->eliding(Qt::ElideMiddle)})), pressure_(new Label({}, fonts::headline)) {
    auto* const caption = new Label(localized("Thermal pressure"), fonts::caption, ColorRole::secondary);
    Stack* const pressure = column(2, {caption->rigid(), pressure_->rigid()})->aligned(Qt::AlignRight);
    pressure->setToolTip(localized("How much macOS is limiting performance to manage heat. Nominal means not at all."));
    combinedForAccessibility(this);
    add(level_->onCircle(60));
    add(expanding(column(4, {headline_, detail_, appLine_})));
    add(pressure->padded({16, 0, 0, 0}));

    connect(&model, &AppModel::displayRevisionChanged, this, &StatusHero::refresh);
    connect(&model, &AppModel::thermalStateChanged, this, &StatusHero::refresh);
    connect(&model, &AppModel::hasStartedChanged, this, &StatusHero::refresh);
    connect(&model, &AppModel::topAppsChanged, this, &StatusHero::refresh);
    refresh();
}

// Symbol, headline, detail and pressure come from one status, taken once, so they agree with each
// other within a refresh.
void StatusHero::refresh() {
    const ThermalStatus status = model_.thermalStatus();
    level_->setSymbol(symbolName(status.level), color(status.level));
    headline_->setText(status.headline);
    detail_->setText(status.detail);
    pressure_->setText(status.pressure);

    // While the level is cool the model is not asked at all. The empty result hides the line, as
    // does having no busiest app.
    const auto app = status.level == TemperatureLevel::cool ? std::nullopt : model_.busiestApp();
    if (app) {
        appIcon_->setApp(app->bundlePath, fallbackSymbol(app->id));
        appText_->setText(
            localized("Busiest app: %1, %2 of the CPU").arg(displayName(*app), percentText(app->shareOfMac)));
    }
    appLine_->setVisible(app.has_value());
}

} // namespace kelvra

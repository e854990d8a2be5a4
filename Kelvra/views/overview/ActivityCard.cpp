/*
 * Shows how busy the processor is and which apps use it, with a link to the system monitor. Both
 * model signals lead to refresh, which reads everything anew from the model, so the order in which
 * they arrive does not matter. The card keeps a reference to the model, which has to outlive it.
 */
#include "Kelvra/views/overview/ActivityCard.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"

namespace kelvra {

ActivityCard::ActivityCard(const AppModel& model)
    : model_(model), busy_(new Label({}, fonts::callout.tabular(), ColorRole::secondary)),
      measuring_(new Label(localized("Measuring…"), fonts::callout, ColorRole::secondary)), apps_(column(8)) {
    auto* const heading =
        new SymbolLabel("gauge.with.dots.needle.33percent", localized("Using the CPU"), fonts::headline);
    auto* const monitor = new Button(localized("Activity Monitor"), Button::Kind::link, fonts::callout);
    connect(monitor, &Button::clicked, this, [&model] { model.platform().workspace.openSystemMonitor(); });
    // Keeps some height for the card while there are no rows to fill it.
    measuring_->setMinimumHeight(60);
    Label* const footnote = paragraph(localized("Share of your Mac's total processing power. macOS reports details "
                                                "only for your own apps; the rest is counted under macOS."),
                                      fonts::caption, ColorRole::tertiary);
    setContent(*this,
               column(12, {row(8, {heading, expanding(busy_), monitor}), measuring_, apps_.container(), footnote}));

    connect(&model, &AppModel::topAppsChanged, this, &ActivityCard::refresh);
    connect(&model, &AppModel::cpuBusyChanged, this, &ActivityCard::refresh);
    // The signals tell of later changes only; this call fills the card with what the model knows
    // already.
    refresh();
}

// An unknown load gives an empty text rather than a zero. The placeholder and the rows exclude
// each other: the placeholder shows exactly while the list of apps is empty.
void ActivityCard::refresh() {
    const std::optional<double> busy = model_.cpuBusy();
    busy_->setText(busy ? localized("Mac is %1 busy").arg(percentText(*busy)) : QString());
    measuring_->setVisible(model_.topApps().empty());
    apps_.show(model_.topApps(), &AppActivityRow::setApp);
}

} // namespace kelvra

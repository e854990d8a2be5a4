/*
 * Sums up the week's hot moments in two lines and opens the whole list in a popover. The owner
 * supplies the figures through setWeek; the list in the popover reads the model itself. Clearing
 * runs from the list's button through askToClear and a confirmation to the model.
 */
#include "Kelvra/views/overview/HotMomentsSummary.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/AppActivityRow.h"
#include "Kelvra/views/components/AppIcon.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Confirmation.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/overview/HotMomentsList.h"
#include "Kelvra/views/overview/Popover.h"
#include "support/locale/DurationTexts.h"

namespace kelvra {

HotMomentsSummary::HotMomentsSummary(AppModel& model)
    : Stack(Qt::Horizontal, 8), model_(model), headline_(new Label({}, fonts::headline)),
      last_(new Label({}, fonts::callout, ColorRole::secondary)), culpritIcon_(new AppIcon(14, fonts::callout)),
      culpritText_(new Label({}, fonts::callout, ColorRole::secondary)),
      culprit_(row(4, {new Label("·", fonts::callout, ColorRole::secondary), culpritIcon_,
                       culpritText_->eliding(Qt::ElideMiddle)})) {
    // The date keeps its full width and the culprit's name is shortened when room is scarce.
    Stack* const texts = column(2, {headline_, row(4, {last_->rigid(), culprit_})});
    auto* const all = new Button(localized("Show All"), Button::Kind::link, fonts::callout);
    // The button is handed on as the anchor, so that the popover opens from what was clicked.
    connect(all, &Button::clicked, this, [this, all] { showAll(*all); });
    aligned(Qt::AlignTop);
    add(combinedForAccessibility(
        row(8, {new Symbol("flame", fonts::body, ColorRole::red), texts})->aligned(Qt::AlignTop)));
    add(spacer());
    add(all);
}

// One moment has a sentence of its own without a number; other counts go through the plural form.
// The count and the moment come from the caller and are not checked against each other.
void HotMomentsSummary::setWeek(const HotMoment& latest, int count, Date now) {
    headline_->setText(count == 1 ? localized("Ran hot once this week")
                                  : localized("Ran hot %Ln times this week", count));
    last_->setText(localized("Last %1").arg(verbatim(relativeDateText(latest.start, now))));
    // A moment may have no culprits, and front must not be called on an empty list.
    if (!latest.culprits.empty()) {
        const HotMoment::Culprit& culprit = latest.culprits.front();
        culpritIcon_->setApp(culprit.bundlePath, fallbackSymbol(culprit));
        culpritText_->setText(verbatim(culprit.name) + ' ' + percentText(culprit.share));
    }
    // Hides the separating dot along with the icon and the name, so that no dot trails behind the
    // date. What they last showed stays in them unseen.
    culprit_->setVisible(!latest.culprits.empty());
}

// The popover is a window of its own and would otherwise stay open over another page. The pointer
// is empty before the first opening and once the popover has been destroyed.
void HotMomentsSummary::hideEvent(QHideEvent*) {
    if (popover_)
        popover_->close();
}

void HotMomentsSummary::showAll(QWidget& anchor) {
    popover_ = new Popover(anchor, new HotMomentsList(model_, [this] { askToClear(); }), HotMomentsList::idealWidth);
    popover_->setWindowTitle(localized("Hot Moments"));
    popover_->show();
}

// Reached from the button inside the popover, so there is a popover to close.
void HotMomentsSummary::askToClear() {
    // An open popover would keep the mouse and the keyboard from the dialog.
    popover_->close();
    // The model is changed in the last handler, which is for the confirmed case; asking alone
    // clears nothing.
    askToConfirm(*this,
                 {.title = localized("Clear all hot moments?"),
                  .message = localized("Cooling Health keeps what it has learned."),
                  .action = localized("Clear History")},
                 [this] { model_.clearHotMoments(); });
}

} // namespace kelvra

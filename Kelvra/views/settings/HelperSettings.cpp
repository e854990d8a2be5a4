/*
 * Shows the state of the helper and offers the one action that fits it. Nothing is cached here:
 * `refresh` and `act` each derive the standing from the manager's current status, and the
 * manager's signals bring about the redraws. Showing the tab asks for a new status, whose change
 * comes back through the same signals.
 */
#include "Kelvra/views/settings/HelperSettings.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Spinner.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"
#include "Kelvra/views/settings/Form.h"
#include "Kelvra/views/settings/HelperStanding.h"

namespace kelvra {

using Action = HelperStanding::Action;

HelperSettings::HelperSettings(AppModel& model)
    : model_(model), status_(new SymbolLabel), action_(new Button), spinner_(new Spinner) {
    QWidget* const standing = section({
        .rows = {labelledRow(localized("Status"), status_)},
        .footer = localized("The helper is only needed to change fan speeds. It runs as root, accepts commands only "
                            "from Kelvra, and returns the fans to macOS if Kelvra quits or stops responding."),
    });
    setContent(*this, form({standing, section({.rows = {row(8, {action_, spinner_})}})}));
    connect(action_, &Button::clicked, this, &HelperSettings::act);
    connect(&model.helper(), &HelperManager::statusChanged, this, &HelperSettings::refresh);
    connect(&model.helper(), &HelperManager::isWorkingChanged, this, &HelperSettings::refresh);
    // The signals report only later changes, so the first state has to be drawn here.
    refresh();
}

void HelperSettings::showEvent(QShowEvent*) {
    model_.helper().refreshStatus();
}

// Draws status, button and spinner from one standing, so the button's title and its action in
// `act` come from the same source.
void HelperSettings::refresh() {
    const HelperStanding standing = helperStanding(model_.helper().status());
    status_->setLabel(standing.symbolName, standing.text, standing.color);
    action_->setText(title(standing.action));
    // Both kinds are set explicitly, since the same button serves every action and would otherwise
    // stay destructive after an uninstall.
    action_->setKind(standing.action == Action::uninstall ? Button::Kind::destructive : Button::Kind::bordered);
    spinner_->setVisible(model_.helper().isWorking());
}

void HelperSettings::act() {
    // The button stays enabled meanwhile, so that it keeps the keyboard's focus.
    if (model_.helper().isWorking())
        return;
    // The status is read again at the click, so the action fits the state at that moment.
    switch (helperStanding(model_.helper().status()).action) {
    case Action::install: model_.helper().install(); break;
    case Action::uninstall: model_.helper().uninstall(); break;
    case Action::openLoginItems: model_.platform().serviceManager.openSystemSettingsLoginItems(); break;
    }
}

} // namespace kelvra

/*
 * Leads the user through getting the fan control helper to work. nextStep() maps the helper's
 * status to a title, a button, an action and a warning; refresh() displays that step and
 * performPrimaryAction() carries it out. Work on the helper runs as a coroutine, and its progress
 * returns as signals that make FansView refresh the card. Once the helper is ready, FansView drops
 * the card.
 */
#include "Kelvra/views/fans/HelperSetupCard.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Spinner.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {
namespace {

// What the card offers for one helper status. The action defaults to install, so a step that names
// no action installs the helper, and an empty warning hides the warning label.
struct SetupStep {
    enum class Action { install, openLoginItems, reset, checkAgain };

    QString title;
    QString primaryButtonTitle;
    Action action = Action::install;
    QString warning;
};

// The order of the tests does not matter, as a variant holds one alternative at a time. A status
// that matches none of them falls through to the plain first installation.
SetupStep nextStep(const HelperManager::Status& status) {
    if (std::holds_alternative<HelperManager::RequiresApproval>(status))
        return {.title = localized("Allow Kelvra in System Settings"),
                .primaryButtonTitle = localized("Open Login Items…"),
                .action = SetupStep::Action::openLoginItems};
    if (std::holds_alternative<HelperManager::Outdated>(status))
        return {.title = localized("Update the fan control helper"), .primaryButtonTitle = localized("Update Helper")};
    if (std::holds_alternative<HelperManager::StaleAfterUpdate>(status))
        return {.title = localized("Finish updating the fan control helper"),
                .primaryButtonTitle = localized("Reset Helper…"),
                .action = SetupStep::Action::reset,
                .warning = localized("Kelvra was updated, but macOS is still holding on to the previous helper, so it "
                                     "keeps controlling the fans. Resetting the helper fixes this and asks for your "
                                     "password. Restarting your Mac also works.")};
    if (const auto* const refused = std::get_if<HelperManager::Refused>(&status)) {
        const QString title = localized("The fan control helper refuses this copy of Kelvra");
        // With another build, installing this copy's helper can resolve the refusal, so the
        // default install action applies.
        if (refused->isOtherBuild)
            return {.title = title,
                    .primaryButtonTitle = localized("Install This Copy's Helper"),
                    .warning = refused->message + ". " +
                               localized("Installing the helper that came with this copy "
                                         "makes the two match.")};
        // A new helper would refuse this copy all the same.
        return {.title = title,
                .primaryButtonTitle = localized("Check Again"),
                .action = SetupStep::Action::checkAgain,
                .warning = refused->message + ". " +
                           localized("Reinstalling the helper cannot change that. Download "
                                     "Kelvra again, keep it on this Mac's own disk, and "
                                     "check again.")};
    }
    const QString title = localized("One-time setup to control fans");
    // Still an installation, as the action is left at its default; only the button says that it is
    // another attempt, and the message tells why the helper is unavailable.
    if (const auto* const unavailable = std::get_if<HelperManager::Unavailable>(&status))
        return {.title = title, .primaryButtonTitle = localized("Try Again"), .warning = unavailable->message};
    return {.title = title, .primaryButtonTitle = localized("Install Helper")};
}

/// Success takes the card away, and the loop must be woken all the same. The model's end abandons the operation, and
/// this with it.
Task<> run(Task<> operation, AppModel& model) {
    // The card may have been deleted by the time this resumes, so the coroutine takes only the
    // model and must not touch the card's widgets afterwards.
    co_await operation;
    model.cancelPendingSleep();
}

} // namespace

HelperSetupCard::HelperSetupCard(AppModel& model)
    : model_(model), title_(paragraph({}, fonts::headline)), warning_(paragraph({}, fonts::callout, ColorRole::orange)),
      error_(paragraph({}, fonts::callout, ColorRole::red)), primary_(new Button({}, Button::Kind::prominent)),
      restart_(new Button(localized("Restart Mac…"))), spinner_(new Spinner) {
    Label* const explanation =
        paragraph(localized("Reading temperatures needs no permission. Changing fan speed does, so Kelvra installs a "
                            "small helper that runs with system privileges. It only accepts commands from Kelvra, and "
                            "hands the fans back to macOS whenever Kelvra quits."),
                  fonts::callout, ColorRole::secondary);
    Stack* const buttons = row(8, {primary_, restart_, spinner_})->padded({0, 4, 0, 0});
    setContent(*this, row(16, {new Symbol("lock.shield", Font{28}, ColorRole::accent),
                               column(8, {title_, explanation, warning_, error_, buttons})})
                          ->aligned(Qt::AlignTop));

    connect(primary_, &Button::clicked, this, &HelperSetupCard::performPrimaryAction);
    connect(restart_, &Button::clicked, this, &HelperSetupCard::restartMac);
}

// Every label, button and visibility is set on each call, so nothing lingers from an earlier step.
// While the helper is working, both buttons are disabled and the spinner shows, which keeps a
// second operation from being started from this card.
void HelperSetupCard::refresh() {
    const SetupStep step = nextStep(model_.helper().status());
    const bool isWorking = model_.helper().isWorking();
    title_->setText(step.title);
    warning_->setText(step.warning);
    warning_->setVisible(!step.warning.isEmpty());
    // The last error is shown whatever the step is, separately from the warning that belongs to
    // the status itself.
    error_->setText(model_.helper().lastError().value_or(QString()));
    error_->setVisible(model_.helper().lastError().has_value());
    primary_->setText(step.primaryButtonTitle);
    primary_->setEnabled(!isWorking);
    // Restarting is offered only beside a reset, whose warning names it as the other way to get
    // rid of the previous helper.
    restart_->setVisible(step.action == SetupStep::Action::reset);
    restart_->setEnabled(!isWorking);
    spinner_->setVisible(isWorking);
}

void HelperSetupCard::performPrimaryAction() {
    // The step is worked out again from the current status instead of being kept from refresh(),
    // so the action fits the status at the moment of the click.
    switch (nextStep(model_.helper().status()).action) {
    // The returned task is not kept here; run() awaits the operation and then cancels the pending
    // sleep. The reset and the new check work the same way.
    case SetupStep::Action::install: run(model_.helper().install(), model_); break;
    case SetupStep::Action::reset: run(model_.helper().resetHelper(), model_); break;
    case SetupStep::Action::checkAgain: run(model_.helper().refreshStatus(), model_); break;
    // This only takes the user to System Settings, so there is no operation to await. The approval
    // shows once the helper's status is read again, as FansView does on each appearance.
    case SetupStep::Action::openLoginItems: model_.platform().serviceManager.openSystemSettingsLoginItems(); break;
    }
}

void HelperSetupCard::restartMac() {
    model_.platform().restarter.requestRestart();
}

} // namespace kelvra

/*
 * Builds a window's actions and menu and ties them to the model, the view state and the settings
 * callback. makeMenu puts the commands in order, while addShortcuts registers three of them
 * without a menu. Some callbacks hold this object, so it must outlive the windows it serves. Use
 * one of the two, once per window: Qt treats a shortcut shared by two enabled actions as ambiguous
 * and triggers neither.
 */
#include "Kelvra/views/root/AppCommands.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/model/Website.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ViewState.h"

#include <QMenu>

namespace kelvra {
namespace {

// The action is added to the window itself and owned by it, so its shortcut works while the menu
// is closed, or where there is none.
QAction* command(QWidget& window, const QString& text, const QKeySequence& shortcut, std::function<void()> perform) {
    return window.addAction(text, shortcut, &window, std::move(perform));
}

QAction* closeCommand(QWidget& window) {
    return command(window, localized("Close Window"), Qt::CTRL | Qt::Key_W, [&window] { window.close(); });
}

} // namespace

QMenu& AppCommands::makeMenu(QWidget& window) const {
    QMenu& menu = *new QMenu(&window);
    addNavigationCommands(menu, window);
    menu.addSeparator();
    addUpdateCommand(menu);
    menu.addAction(settingsCommand(window));
    addHelpCommands(*menu.addMenu(localized("Help")), window);
    menu.addSeparator();
    menu.addActions({closeCommand(window), quitCommand(window)});
    return menu;
}

void AppCommands::addShortcuts(QWidget& window) const {
    settingsCommand(window);
    closeCommand(window);
    quitCommand(window);
}

void AppCommands::addNavigationCommands(QMenu& menu, QWidget& window) const {
    for (const Destination destination : allCases<Destination>) {
        // Relies on destinations numbered from 0: value 2 gives Qt::Key_3. Beyond 8 the sum would
        // leave the digit keys.
        const auto digit = static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(destination));
        menu.addAction(command(window, title(destination), Qt::CTRL | digit,
                               [this, destination] { viewState_.setDestination(destination); }));
    }
}

void AppCommands::addUpdateCommand(QMenu& menu) const {
    UpdateManager& updates = model_.updates();
    if (!updates.controller())
        return;
    QAction* const check = menu.addAction(localized("Check for Updates…"), &updates, &UpdateManager::checkForUpdates);
    const auto follow = [check, &updates] { check->setEnabled(updates.canCheckForUpdates()); };
    // With the action as context, the connection ends when the action goes, so follow is not
    // called on a deleted one. The direct call below sets the first state, as the signal tells of
    // changes alone.
    QObject::connect(&updates, &UpdateManager::canCheckForUpdatesChanged, check, follow);
    follow();
}

void AppCommands::addHelpCommands(QMenu& menu, QWidget& window) const {
    Workspace& workspace = model_.platform().workspace;
    menu.addAction(
        command(window, localized("Kelvra Website"), Qt::Key_F1, [&workspace] { workspace.openURL(websiteURL()); }));
    menu.addAction(localized("Export Diagnostics…"), &menu, [this] { model_.saveDiagnostics(); });
    menu.addSeparator();
    menu.addAction(localized("Release Notes"), &menu, [&workspace] { workspace.openURL(releaseNotesURL()); });
}

QAction* AppCommands::settingsCommand(QWidget& window) const {
    return command(window, localized("Settings…"), Qt::CTRL | Qt::Key_Comma, openSettings_);
}

QAction* AppCommands::quitCommand(QWidget& window) const {
    return command(window, localized("Quit Kelvra"), Qt::CTRL | Qt::Key_Q,
                   [this] { model_.platform().application.terminate(); });
}

} // namespace kelvra

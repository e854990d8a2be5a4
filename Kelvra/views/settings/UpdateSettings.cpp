/*
 * Builds the update section from two bound switches and a row with the version and a button for
 * checking at once. The update manager owns both settings and tells when a check is possible; the
 * widgets only mirror it, so it must outlive them.
 */
#include "Kelvra/views/settings/UpdateSettings.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/services/UpdateManager.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/settings/Binding.h"
#include "Kelvra/views/settings/Form.h"

namespace kelvra {

UpdateSettings::UpdateSettings(UpdateManager& updates) {
    const Binding checks{updates, &UpdateManager::automaticallyChecksForUpdates,
                         &UpdateManager::setAutomaticallyChecksForUpdates,
                         &UpdateManager::automaticallyChecksForUpdatesChanged};
    const Binding downloads{updates, &UpdateManager::automaticallyDownloadsUpdates,
                            &UpdateManager::setAutomaticallyDownloadsUpdates,
                            &UpdateManager::automaticallyDownloadsUpdatesChanged};
    QWidget* const checksRow = labelledRow(boundSwitch(localized("Check for updates automatically"), checks));
    QWidget* const downloadsRow =
        labelledRow(boundSwitch(localized("Download and install updates automatically"), downloads));

    auto* const checkNow = new Button(localized("Check Now"));
    connect(checkNow, &Button::clicked, &updates, &UpdateManager::checkForUpdates);
    // `follow` also runs the function at once, so the button starts out right and then changes
    // whenever the manager can or cannot check.
    follow(this, updates, &UpdateManager::canCheckForUpdatesChanged,
           [checkNow, &updates] { checkNow->setEnabled(updates.canCheckForUpdates()); });

    // Automatic downloads depend on automatic checks, so that row is disabled while checks are
    // off. Its stored value is untouched and shows again as it was.
    QWidget* const content = section({
        .rows = {checksRow, enabledWhile(checks, downloadsRow),
                 labelledRow(localized("Version %1").arg(verbatim(updates.appVersion())), checkNow)},
        .footer = localized("Updates come from Kelvra’s website and are verified with a signature before installing."),
    });
    setContent(*this, content);
}

} // namespace kelvra

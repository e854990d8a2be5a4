/*
 * Puts the four settings tabs into one window, with a warning above the panes when the preferences
 * name a file that could not be read. All panes are built at once and share the same model, so
 * they also follow changes while hidden.
 */
#include "Kelvra/views/settings/SettingsView.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Notice.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/settings/AlertSettings.h"
#include "Kelvra/views/settings/GeneralSettings.h"
#include "Kelvra/views/settings/HelperSettings.h"
#include "Kelvra/views/settings/LoggingSettings.h"
#include "Kelvra/views/settings/TabView.h"

namespace kelvra {
namespace {

/// Every change would otherwise be lost at quit without a word.
QWidget* unsavableBanner(const std::optional<std::string>& file) {
    // Null means no banner: `TabView` then adds neither the notice nor the divider below it.
    if (!file)
        return nullptr;
    auto* const notice = new Notice;
    notice->setNotice({.title = localized("Changes to your settings won't be kept"),
                       .detail = localized("Kelvra couldn't read %1, so it uses its standard settings and leaves that "
                                           "file as it is. Changes last until Kelvra quits.")
                                     .arg(verbatim(*file)),
                       .symbol = "exclamationmark.triangle.fill",
                       .tint = ColorRole::orange});
    return column(0, {notice})->padded({20, 12, 20, 12});
}

} // namespace

SettingsView::SettingsView(AppModel& model) {
    setWindowTitle(localized("Settings"));
    // The first entry is the tab that is open at the start. The banner is decided once, here, and
    // does not follow later changes to the preferences.
    auto* const tabs = new TabView(
        {
            {localized("General"), "gearshape", new GeneralSettings(model)},
            {localized("Alerts"), "bell", new AlertSettings(model)},
            {localized("Logging"), "doc.text", new LoggingSettings(model)},
            {localized("Helper"), "lock.shield", new HelperSettings(model)},
        },
        unsavableBanner(model.preferences().unsavableFile()));
    setFittedContent(*this, tabs, 520);
}

} // namespace kelvra

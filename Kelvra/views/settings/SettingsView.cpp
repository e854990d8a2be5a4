#include "Kelvra/views/settings/SettingsView.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/settings/AlertSettings.h"
#include "Kelvra/views/settings/GeneralSettings.h"
#include "Kelvra/views/settings/HelperSettings.h"
#include "Kelvra/views/settings/LoggingSettings.h"
#include "Kelvra/views/settings/TabView.h"

namespace kelvra {

SettingsView::SettingsView(AppModel& model) {
    setWindowTitle(localized("Settings"));
    auto* const tabs = new TabView({
        {localized("General"), "gearshape", new GeneralSettings(model)},
        {localized("Alerts"), "bell", new AlertSettings(model)},
        {localized("Logging"), "doc.text", new LoggingSettings(model)},
        {localized("Helper"), "lock.shield", new HelperSettings(model)},
    });
    setFittedContent(*this, tabs, 520);
}

} // namespace kelvra

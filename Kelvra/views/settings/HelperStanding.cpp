/*
 * Translates the helper manager's status into what the tab displays and offers, without any state
 * of its own. The tab takes the action from `helperStanding` and passes it to `title` for the
 * button's text.
 */
#include "Kelvra/views/settings/HelperStanding.h"

#include "Kelvra/services/Translation.h"
#include "support/Overloaded.h"

namespace kelvra {

// A standing given only a text keeps the struct's defaults: install action, dashed circle,
// secondary color. So an outdated or silent helper offers installation, just as a missing one
// does. There is no catch-all, so a new status fails to compile until it is worded here.
HelperStanding helperStanding(const HelperManager::Status& status) {
    using enum HelperStanding::Action;
    return std::visit(
        Overloaded{
            [](HelperManager::Unknown) { return HelperStanding{localized("Checking…")}; },
            [](HelperManager::NotInstalled) { return HelperStanding{localized("Not installed")}; },
            [](HelperManager::RequiresApproval) {
                return HelperStanding{localized("Waiting for approval"), openLoginItems};
            },
            [](HelperManager::Ready) {
                return HelperStanding{localized("Installed and running"), uninstall, "checkmark.circle.fill",
                                      ColorRole::green};
            },
            [](HelperManager::Outdated) { return HelperStanding{localized("Needs update")}; },
            [](HelperManager::StaleAfterUpdate) { return HelperStanding{localized("Needs a reset after the update")}; },
            [](const HelperManager::Unavailable&) { return HelperStanding{localized("Not responding")}; },
            [](const HelperManager::Refused&) { return HelperStanding{localized("Refuses this copy of Kelvra")}; },
        },
        status);
}

QString title(HelperStanding::Action action) {
    switch (action) {
    case HelperStanding::Action::install: return localized("Install Helper");
    case HelperStanding::Action::uninstall: return localized("Uninstall Helper");
    case HelperStanding::Action::openLoginItems: return localized("Open Login Items…");
    }
    // Reached only by a value outside the enumerators; each named action returns above.
    return {};
}

} // namespace kelvra

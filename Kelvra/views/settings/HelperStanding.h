#pragma once

#include "Kelvra/services/HelperManager.h"
#include "Kelvra/views/components/theme/Theme.h"

namespace kelvra {

/// How the Helper tab words a status, and the one thing that it offers to do about it.
struct HelperStanding {
    enum class Action { install, uninstall, openLoginItems };

    QString text;
    Action action = Action::install;
    const char* symbolName = "circle.dashed";
    ColorRole color = ColorRole::secondary;
};

[[nodiscard]] HelperStanding helperStanding(const HelperManager::Status& status);
[[nodiscard]] QString title(HelperStanding::Action action);

} // namespace kelvra

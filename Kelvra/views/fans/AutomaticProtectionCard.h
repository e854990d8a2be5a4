#pragma once

#include "Kelvra/views/components/layout/Card.h"

namespace kelvra {

class AppModel;
class Label;
class Switch;

/// The switch for heat protection in Automatic mode, and what it means.
class AutomaticProtectionCard final : public Card {
public:
    explicit AutomaticProtectionCard(AppModel& model);

    void refresh();

private:
    const AppModel& model_;
    Switch* switch_;
    Label* explanation_;
    Label* warning_;
};

} // namespace kelvra

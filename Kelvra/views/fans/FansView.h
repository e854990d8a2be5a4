#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/components/layout/Page.h"
#include "Kelvra/views/fans/Conditional.h"
#include "KelvraCore/control/CoolingSettings.h"
#include "support/Subscription.h"

namespace kelvra {

class AutomaticProtectionCard;
class CoolingStatusBanner;
class HelperSetupCard;
class LiveFansSection;
class ModeDetail;
class ModePicker;
class PowerProfilesCard;

/// The page that shows every fan and lets the user choose how they are driven. It alone follows the model; its cards
/// show the model as it is when they are told to `refresh()`.
class FansView final : public Page {
public:
    FansView(AppModel& model, ShowDetailAction showDetail);

private:
    [[nodiscard]] Subscription appear();
    void settingsEdited();
    void showSample();
    void refresh();

    AppModel& model_;
    CoolingSettings knownSettings_;
    LiveFansSection* fans_;
    ModePicker* modes_;
    Conditional<AutomaticProtectionCard>* protection_;
    CoolingStatusBanner* banner_;
    Conditional<HelperSetupCard>* setup_;
    ModeDetail* detail_;
    Conditional<PowerProfilesCard>* profiles_;
    QWidget* cards_;
    QWidget* placeholder_;
};

} // namespace kelvra

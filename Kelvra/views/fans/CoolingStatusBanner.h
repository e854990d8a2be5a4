#pragma once

#include "Kelvra/views/components/Notice.h"
#include "KelvraCore/control/FanControlEngine.h"

namespace kelvra {

class AppModel;

/// Says why the fans do not run the way the user chose, and takes no room while they do.
class CoolingStatusBanner final : public Stack {
public:
    struct Situation {
        FanControlEngine::State state;
        bool heatProtectionActive = false;
        CoolingMode mode = CoolingMode::automatic;
    };

    explicit CoolingStatusBanner(const AppModel& model);

    [[nodiscard]] static std::optional<Notice::Content> content(const Situation& situation);
    void refresh();

private:
    const AppModel& model_;
    Notice* notice_;
    QWidget* card_;
};

} // namespace kelvra

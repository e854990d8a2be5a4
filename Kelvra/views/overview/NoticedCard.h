#pragma once

#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

class AppModel;
class CoolingHealthRow;
class HotMomentRow;
class HotMomentsSummary;

/// What the app has noticed over time. It takes no room while there is nothing to tell.
class NoticedCard final : public Stack {
public:
    explicit NoticedCard(AppModel& model);

private:
    void refresh();

    const AppModel& model_;
    CoolingHealthRow* health_;
    QWidget* divider_;
    HotMomentRow* ongoing_;
    HotMomentsSummary* summary_;
    QWidget* card_;
};

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/components/layout/Rows.h"
#include "Kelvra/views/components/layout/Stack.h"

#include <functional>

namespace kelvra {

class AppModel;

/// The fans at a glance and who drives them. It takes no room on a Mac without fans.
class FansOverviewCard final : public Stack {
public:
    FansOverviewCard(const AppModel& model, const ShowDetailAction& showDetail, std::function<void()> onManage);

private:
    class FanButton;

    void refresh();

    const AppModel& model_;
    Rows<FanButton> fans_;
    QWidget* card_ = nullptr;
};

} // namespace kelvra

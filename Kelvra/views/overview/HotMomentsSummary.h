#pragma once

#include "Kelvra/views/components/layout/Stack.h"
#include "KelvraCore/insights/HotMoment.h"

#include <QPointer>

namespace kelvra {

class AppIcon;
class AppModel;
class Label;

/// How often the Mac ran hot this week and when it last did, with the way to the whole list.
class HotMomentsSummary final : public Stack {
public:
    explicit HotMomentsSummary(AppModel& model);

    void setWeek(const HotMoment& latest, int count, Date now);

private:
    void hideEvent(QHideEvent* event) override;
    void showAll(QWidget& anchor);
    void askToClear();

    AppModel& model_;
    Label* headline_;
    Label* last_;
    AppIcon* culpritIcon_;
    Label* culpritText_;
    Stack* culprit_;
    QPointer<QWidget> popover_;
};

} // namespace kelvra

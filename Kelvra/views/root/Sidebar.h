#pragma once

#include "Kelvra/views/components/layout/Rows.h"
#include "Kelvra/views/root/PinnedSensorRow.h"

class QMenu;

namespace kelvra {

class AppModel;
class PageList;
class SidebarStatus;
class ViewState;

/// The main window's leading column: the button of the app's menu, the pages, the pinned sensors and the status.
class Sidebar final : public QWidget {
public:
    Sidebar(AppModel& model, ViewState& viewState, const ShowDetailAction& showDetail, QMenu& appMenu);

private:
    void paintEvent(QPaintEvent* event) override;
    void refresh();

    AppModel& model_;
    PageList* pages_;
    Rows<PinnedSensorRow> pinned_;
    QWidget* pinningHint_;
    SidebarStatus* status_;
};

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/layout/Rows.h"
#include "Kelvra/views/menu-bar/PanelPlacement.h"

#include <QWidget>

namespace kelvra {

class AppActivityRow;
class AppModel;
class Button;
class Label;
class PopUp;
class SegmentedControl;
class Symbol;

/// The window that drops down from the tray item: a glance at the Mac, and the most used controls. Escape, a click
/// outside and each button that leads elsewhere close it.
class MenuBarPanel final : public QWidget {
public:
    MenuBarPanel(AppModel& model, std::function<void()> openSettings, const PanelPlacement& placement);

private:
    class TemperatureRow;
    class FanRow;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QWidget* makeHeader();
    QWidget* makeReadings();
    QWidget* makeActivity();
    QWidget* makeCooling();
    QWidget* makeFooter();
    void openMainWindow();
    void refresh();

    AppModel& model_;
    std::function<void()> openSettings_;
    PanelPlacement placement_;

    Symbol* level_ = nullptr;
    Label* headline_ = nullptr;
    Label* detail_ = nullptr;
    Rows<TemperatureRow> temperatures_;
    QWidget* powerRow_ = nullptr;
    Label* watts_ = nullptr;
    QWidget* activity_ = nullptr;
    Rows<AppActivityRow> apps_;
    QWidget* cooling_ = nullptr;
    Rows<FanRow> fans_;
    SegmentedControl* mode_ = nullptr;
    QWidget* profileRow_ = nullptr;
    PopUp* profile_ = nullptr;
    Button* setup_ = nullptr;
};

} // namespace kelvra

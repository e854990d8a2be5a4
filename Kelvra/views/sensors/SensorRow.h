#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/components/controls/Pressable.h"
#include "Kelvra/views/sensors/SensorRowContent.h"

#include <QMenu>
#include <QPointer>

namespace kelvra {

class AppModel;

/// One sensor of the list: a button that opens its history, with a context menu. There can be hundreds, so it has no
/// children, and reads its history only when it is painted.
class SensorRow final : public Pressable {
public:
    static constexpr int rowHeight = 44;
    /// Between its edge and its content.
    static constexpr int padding = 12;

    SensorRow(AppModel& model, ShowDetailAction showDetail, QWidget* parent);

    void setReading(const SensorReading& reading);

private:
    /// Where the parts lie; a mark that is not shown has an empty rectangle.
    struct Places {
        QRect name;
        QRect pinMark;
        QRect menuBarMark;
        QRect key;
        QRect sparkline;
        QRect levelIcon;
        QRect temperature;
    };

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    [[nodiscard]] Places places() const;
    [[nodiscard]] QString toolTipAt(QPoint position) const;
    void openMenu(QPoint globalPosition);
    void menuClosed();

    AppModel& model_;
    ShowDetailAction showDetail_;
    Sensor sensor_;
    SensorRowContent content_;
    QPointer<QMenu> menu_;
};

} // namespace kelvra

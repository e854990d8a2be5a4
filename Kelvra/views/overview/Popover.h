#pragma once

#include <QPainterPath>
#include <QWidget>

namespace kelvra {

/// A bubble that points at a control, from below where the screen has room and else from above. Escape or a click
/// outside closes it, and closing deletes it.
class Popover final : public QWidget {
public:
    Popover(QWidget& anchor, QWidget* content, int width);

private:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    /// In this widget's own coordinates.
    QPainterPath outline_;
};

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/theme/AnimatedValue.h"
#include "Kelvra/views/fans/curve/CurveChart.h"

#include <QWidget>

namespace kelvra {

/// The chart of a fan curve, whose points the pointer drags. The curve changes only when the editor is given one back.
/// Its contents margins are room into which a point can be pulled beyond the plot.
class CurveEditor final : public QWidget {
    Q_OBJECT

public:
    explicit CurveEditor(CurveChart chart);

    [[nodiscard]] const CurveChart& chart() const { return chart_; }
    /// A drag goes on, unless its point is gone.
    void setChart(CurveChart chart);
    /// Turned off, it is a preview that the pointer passes by.
    void setEditable(bool isEditable);

    [[nodiscard]] Plot plot() const;
    /// The curve's points, but for one that is being dragged or is springing back.
    [[nodiscard]] std::vector<CurvePoint> displayedPoints() const;
    /// The area of a point's dot, in square pixels.
    [[nodiscard]] double symbolSize(std::size_t index) const;

Q_SIGNALS:
    /// When a point is grabbed and with every step of its drag, whether or not that changed anything.
    void edited(const kelvra::FanCurve& curve);

private:
    class Dot;

    struct DragState {
        std::size_t index;
        /// From the pointer to the point's centre. The pointer is taken in the window, so that a banner which pushes
        /// the editor down in the middle of a drag does not bend the curve.
        QPointF grabOffset;
        CurvePoint displayed;
    };

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void dragChanged(QPointF pointer);
    void dragEnded();
    void hoverChanged(std::optional<std::size_t> index);
    void showGrip(const Animation& animation);
    void arrangeMarks();
    [[nodiscard]] std::vector<CurvePoint> visiblePoints(const Plot& plot) const;

    CurveChart chart_;
    std::vector<Dot*> dots_;
    QWidget* nowMarker_;
    std::optional<DragState> drag_;
    std::optional<std::size_t> hoveredIndex_;
};

} // namespace kelvra

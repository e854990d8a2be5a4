#pragma once

#include "support/Numbers.h"

#include <QWidget>

namespace kelvra {

/// A horizontal slider that fills the width. Give it a spoken value with `setAccessibleValue`.
class Slider final : public QWidget {
    Q_OBJECT

public:
    /// With a step of 0 it is continuous, and an arrow key moves it by a hundredth.
    Slider(const QString& accessibleName, ClosedRange<double> range, double step = 0);

    void setValue(double value);
    /// The centre of the knob at a value.
    [[nodiscard]] QPointF positionOf(double value) const;

    [[nodiscard]] QSize sizeHint() const override { return {120, 22}; }

Q_SIGNALS:
    /// The user moved it. Setters never emit it.
    void edited(double value);
    /// The user let go of the knob.
    void editingEnded();

private:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void edit(double value);
    void dragTo(double x);

    ClosedRange<double> range_;
    double step_;
    double value_;
    /// From the pointer to the knob's centre, during a drag.
    std::optional<double> grabOffset_;
};

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QWidget>

namespace kelvra {

/// A ring that is filled clockwise from the top, to a fraction. `setContent` puts something in its middle.
class FanGauge final : public QWidget {
public:
    FanGauge(int diameter, double lineWidth);

    void setLoad(double load, ColorRole tint = ColorRole::accent);

private:
    void paintEvent(QPaintEvent* event) override;

    double lineWidth_;
    double load_ = 0;
    ColorRole tint_ = ColorRole::accent;
};

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QWidget>

#include <optional>

namespace kelvra {

/// A ring that is filled clockwise from the top, to a fraction. `setContent` puts something in its middle.
class FanGauge final : public QWidget {
public:
    FanGauge(int diameter, double lineWidth);

    /// Without a load, for a value that is unknown, only the ring shows.
    void setLoad(std::optional<double> load, ColorRole tint = ColorRole::accent);

private:
    void paintEvent(QPaintEvent* event) override;

    double lineWidth_;
    std::optional<double> load_ = 0;
    ColorRole tint_ = ColorRole::accent;
};

} // namespace kelvra

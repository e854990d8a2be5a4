#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QPolygonF>
#include <QWidget>

#include <span>
#include <vector>

namespace kelvra {

/// A line of recent values over a fading area. It is 32 high and fills the width, unless it is `sized`.
class Sparkline final : public QWidget {
public:
    static constexpr std::size_t maximumPoints = 48;

    /// The range it shows is at least `minimumSpan` tall, in the unit of the values.
    explicit Sparkline(double minimumSpan);

    /// Any number of values, oldest first.
    void setValues(std::span<const double> values, ColorRole tint = ColorRole::accent);

    /// A longer series becomes 47 means and its last value.
    [[nodiscard]] static std::vector<double> downsample(std::span<const double> values);
    /// Empty for fewer than two values.
    [[nodiscard]] static QPolygonF points(std::span<const double> values, double minimumSpan, const QRectF& rect);
    /// For a list that paints its own rows; the values are already downsampled.
    static void draw(QPainter& painter, const QRectF& rect, std::span<const double> values, double minimumSpan,
                     ColorRole tint);

    [[nodiscard]] QSize sizeHint() const override { return {80, 32}; }

private:
    void paintEvent(QPaintEvent* event) override;

    double minimumSpan_;
    std::vector<double> values_;
    ColorRole tint_ = ColorRole::accent;
};

} // namespace kelvra

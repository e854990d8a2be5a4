#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QWidget>

namespace kelvra {

/// A capsule 6 high that is filled to a fraction. It is hidden from accessibility: put the number beside it.
class ProgressBar final : public QWidget {
public:
    explicit ProgressBar(int width);

    /// Kept within 0…1.
    void setFraction(double fraction, ColorRole tint = ColorRole::accent);

private:
    void paintEvent(QPaintEvent* event) override;

    double fraction_ = 0;
    ColorRole tint_ = ColorRole::accent;
};

} // namespace kelvra

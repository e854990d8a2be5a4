#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QWidget>

namespace kelvra {

/// Content on a rounded rectangle of one colour.
class Surface final : public QWidget {
public:
    Surface(QWidget* content, QMargins padding, int radius, ColorRole fill, double opacity = 1);

    void setFill(ColorRole fill);

private:
    void paintEvent(QPaintEvent* event) override;

    int radius_;
    ColorRole fill_;
    double opacity_;
};

} // namespace kelvra

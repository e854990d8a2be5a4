#include "Kelvra/views/components/FanGauge.h"

#include "Kelvra/views/components/theme/Painting.h"
#include "support/Numbers.h"

namespace kelvra {

FanGauge::FanGauge(int diameter, double lineWidth) : lineWidth_(lineWidth) {
    // It has no name, so it says nothing itself, while what is put in its middle is still read out.
    setFixedSize(diameter, diameter);
    // Else a spacer in its middle would stretch the stacks around it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FanGauge::setLoad(std::optional<double> load, ColorRole tint) {
    if (load == load_ && tint == tint_)
        return;
    load_ = load;
    tint_ = tint;
    update();
}

void FanGauge::paintEvent(QPaintEvent*) {
    constexpr int fullTurn = 360 * 16;
    WidgetPainter painter(this);
    const QRectF ring = QRectF(rect()) - (QMarginsF() + lineWidth_ / 2);
    // Opaque, because Qt would hand a translucent ring to another thread, piece by piece.
    painter.setPen(QPen(mixed(themeColor(ColorRole::card), themeColor(tint_), 0.15), lineWidth_));
    painter.drawEllipse(ring);
    if (!load_)
        return;
    painter.setPen(QPen(themeColor(tint_), lineWidth_, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, fullTurn / 4, -roundedToInt(std::clamp(*load_, 0.001, 1.0) * fullTurn));
}

} // namespace kelvra

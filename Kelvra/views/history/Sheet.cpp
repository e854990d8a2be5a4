#include "Kelvra/views/history/Sheet.h"

#include "Kelvra/views/components/theme/Painting.h"

#include <QEvent>
#include <QLayout>
#include <QPainterPath>

namespace kelvra {
namespace {

/// What stays in sight of the window above and below.
constexpr int windowMargin = 12;

void drawFace(QPainter& painter, const QRectF& rect) {
    fillRounded(painter, rect, cardRadius, themeColor(ColorRole::window));
    if (isDarkTheme())
        strokeRounded(painter, rect, cardRadius, themeColor(ColorRole::primary, 0.2), 1);
}

void drawShadow(QPainter& painter, const QRect& rect) {
    constexpr int reach = 36;
    constexpr int drop = 8;
    constexpr int ringWidth = 2;
    for (int distance = -drop; distance < reach; distance += ringWidth) {
        const double nearness = static_cast<double>(reach - distance) / (reach + drop);
        const int outset = distance + ringWidth;
        strokeRounded(painter, rect.translated(0, drop) + (QMargins() + outset), cardRadius + outset,
                      mixed(Qt::transparent, Qt::black, 0.24 * std::pow(nearness, 3)), ringWidth);
    }
}

} // namespace

/// Dims the window. It also paints the sheet's shadow and smooth corners, which the sheet itself could have only on a
/// desktop that blends windows.
class Sheet::Backdrop final : public QWidget {
public:
    Backdrop(const Sheet& sheet, QWidget& window) : QWidget(&window), sheet_(sheet) { hide(); }

private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), mixed(Qt::transparent, Qt::black, isDarkTheme() ? 0.4 : 0.2));
        const QRect face(mapFromGlobal(sheet_.geometry().topLeft()), sheet_.size());
        drawShadow(painter, face);
        drawFace(painter, face);
    }

    const Sheet& sheet_;
};

Sheet::Sheet(int width, QWidget& parent)
    : QDialog(&parent, Qt::Sheet | Qt::FramelessWindowHint), window_(*parent.window()),
      backdrop_(new Backdrop(*this, window_)) {
    setFixedWidth(width);
    window_.installEventFilter(this);
    // The focus waits here, so that the first Tab reaches the first control.
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
}

Sheet::~Sheet() {
    delete backdrop_;
}

void Sheet::setVisible(bool isVisible) {
    if (isVisible)
        attach();
    if (backdrop_) {
        backdrop_->raise();
        backdrop_->setVisible(isVisible);
    }
    QDialog::setVisible(isVisible);
}

bool Sheet::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest)
        attach();
    else if (backdrop_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        backdrop_->update();
    return QDialog::event(event);
}

bool Sheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && isVisible() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        attach();
    return false;
}

void Sheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFace(painter, rect());
}

void Sheet::attach() {
    const QSize fitting(width(), std::min(heightForWidth(width()), window_.height() - 2 * windowMargin));
    if (fitting != maximumSize()) {
        setFixedSize(fitting);
        // Rounder than the face, so that the jagged edge lies within the smooth one.
        QPainterPath outline;
        outline.addRoundedRect(rect(), cardRadius + 6, cardRadius + 6);
        setMask(outline.toFillPolygon().toPolygon());
    }
    const QPoint place = window_.mapToGlobal(QPoint(window_.width() - width(), window_.height() - height()) / 2);
    if (place != pos() || !isVisible())
        move(place);
    backdrop_->setGeometry(window_.rect());
}

} // namespace kelvra

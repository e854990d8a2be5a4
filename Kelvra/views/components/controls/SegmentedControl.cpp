/*
 * Lays out one button per title and slides a single bezel beneath them to the current one. Clicks
 * and arrow keys both go through choose, which ignores a step past either end, calls
 * setCurrentIndex and then emits chosen. setCurrentIndex checks the right segment and starts
 * position_ moving, and paintEvent turns that position into a place between two segments. There
 * must be at least one title, as the clamping and the painting both need a segment.
 */
#include "Kelvra/views/components/controls/SegmentedControl.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "support/Numbers.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <cmath>

namespace kelvra {
namespace {

// Paints just its text, since the bezel behind it belongs to the parent. It takes no focus, so
// that the arrow keys reach the control itself.
class Segment final : public QAbstractButton {
public:
    Segment(const QString& title, QWidget* parent) : QAbstractButton(parent) {
        setAccessibleRole(*this, QAccessible::RadioButton);
        setFocusPolicy(Qt::NoFocus);
        setCheckable(true);
        setText(title);
    }

private:
    // A click must not toggle the segment, or clicking the current one would uncheck it;
    // setCurrentIndex alone decides what is checked.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override {
        WidgetPainter painter(this);
        drawText(painter, rect(), text(), themeColor(ColorRole::primary, isDown() ? 0.6 : 1), Qt::AlignHCenter);
    }
};

} // namespace

SegmentedControl::SegmentedControl(const QString& accessibleName, const QStringList& titles) {
    setAccessibleName(accessibleName);
    makeKeyboardFocusable(*this, controlRadius + 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (const QString& title : titles) {
        const int index = segmentCount();
        segments_.push_back(new Segment(title, this));
        connect(segments_.back(), &QAbstractButton::clicked, this, [this, index] { choose(index); });
    }
    setCurrentIndex(0);
}

void SegmentedControl::setCurrentIndex(int index) {
    current_ = std::clamp(index, 0, segmentCount() - 1);
    for (QAbstractButton* segment : segments_)
        segment->setChecked(segment == segments_[current_]);
    // Setting the index that the bezel is already heading for leaves the running animation alone.
    if (position_.target() != current_)
        position_.animateUnlessReduced(current_, Animation::quick);
}

void SegmentedControl::choose(int index) {
    if (index == current_ || index < 0 || index >= segmentCount())
        return;
    setCurrentIndex(index);
    Q_EMIT chosen(index);
}

int SegmentedControl::widthWithPadding(int padding) const {
    // One at each end, for the rim of the background around the segments.
    int width = 2;
    for (const QAbstractButton* segment : segments_)
        width += textWidth(segment->text(), font()) + 2 * padding;
    return width;
}

QSize SegmentedControl::sizeHint() const {
    return {widthWithPadding(12), controlHeight + 2};
}

QSize SegmentedControl::minimumSizeHint() const {
    return {widthWithPadding(4), controlHeight + 2};
}

void SegmentedControl::resizeEvent(QResizeEvent*) {
    int room = width() - widthWithPadding(0);
    int left = 1;
    for (int index = 0; index < segmentCount(); ++index) {
        // Each segment takes its share of what is left, so rounding loses nothing: a room of 50
        // for three segments is shared out as 16, 17 and 17.
        const int padding = room / (segmentCount() - index);
        const int width = textWidth(segments_[index]->text(), font()) + padding;
        segments_[index]->setGeometry(left, 1, width, height() - 2);
        left += width;
        room -= padding;
    }
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left: choose(current_ - 1); break;
    case Qt::Key_Right: choose(current_ + 1); break;
    default: QWidget::keyPressEvent(event);
    }
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    fillRounded(painter, rect(), controlRadius + 1, themeColor(ColorRole::quaternary, 0.85));
    // Kept within the segments, since the neighbours on both sides are used as indices below.
    const double position = std::clamp(position_.value(), 0.0, segmentCount() - 1.0);
    const QRectF from = segments_[roundedToInt(std::floor(position))]->geometry();
    const QRectF to = segments_[roundedToInt(std::ceil(position))]->geometry();
    // At a position of 1.25 the bezel lies a quarter of the way from segment 1 to segment 2, in
    // its width as well as its left edge. At a whole position both neighbours are the same
    // segment.
    const double part = position - std::floor(position);
    drawBezel(painter, QRectF(std::lerp(from.left(), to.left(), part), from.top(),
                              std::lerp(from.width(), to.width(), part), from.height()));
}

} // namespace kelvra

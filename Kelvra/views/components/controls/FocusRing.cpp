/*
 * Makes widgets reachable by Tab and shows a ring around the one that the keyboard has reached. A
 * watcher, owned by each widget, filters its events: focus coming in may create the ring, focus
 * going out removes it, and a Tab key first puts the window's tab order right. The corner radius
 * travels from the caller to the ring as a property of the widget.
 */
#include "Kelvra/views/components/controls/FocusRing.h"

#include "Kelvra/views/components/theme/Painting.h"

#include <QFocusFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>

namespace kelvra {
namespace {

constexpr const char* radiusProperty = "focusRadius";
constexpr int ringWidth = 3;

class Ring final : public QFocusFrame {
    void paintEvent(QPaintEvent*) override {
        if (!widget())
            return;
        QPainter painter(this);
        // The ring lies outside the widget, so its radius grows by its width to stay parallel to
        // the corner: 6 becomes 9.
        strokeRounded(painter, rect(), widget()->property(radiusProperty).toInt() + ringWidth,
                      themeColor(ColorRole::accent, 0.5), ringWidth);
    }
};

void collectTabStops(const QWidget& parent, QWidgetList& stops) {
    QWidgetList children = parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (const QLayout* layout = parent.layout())
        std::ranges::stable_sort(children, {}, [&](const QWidget* child) { return layout->indexOf(child); });
    for (QWidget* child : children) {
        if (child->isWindow() || child->isHidden())
            continue;
        if (child->focusPolicy() & Qt::TabFocus && !child->focusProxy())
            stops.append(child);
        collectTabStops(*child, stops);
    }
}

/// Qt tabs through widgets in the order they were made, which is wrong for rows that came later.
void orderTabStops(const QWidget& window) {
    QWidgetList stops;
    collectTabStops(window, stops);
    // Links neighbours pair by pair: for a, b, c it sets a to b, then b to c. With fewer than two
    // stops nothing is done.
    for (qsizetype index = 1; index < stops.size(); ++index)
        QWidget::setTabOrder(stops[index - 1], stops[index]);
}

class FocusWatcher final : public QObject {
public:
    explicit FocusWatcher(QWidget& widget) : QObject(&widget), widget_(widget) { widget.installEventFilter(this); }

    ~FocusWatcher() override {
        // The ring is not a child of the watcher, so it has to be removed here; the QPointer is
        // null if it has already gone.
        if (ring_)
            ring_->deleteLater();
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            focusArrived(static_cast<QFocusEvent*>(event)->reason());
        } else if (event->type() == QEvent::FocusOut && ring_) {
            ring_->setWidget(nullptr);
            ring_->deleteLater();
            ring_ = nullptr;
        } else if (event->type() == QEvent::KeyPress) {
            // The filter runs before the widget handles the key, so the new order already holds
            // when the focus moves.
            if (const int key = static_cast<QKeyEvent*>(event)->key(); key == Qt::Key_Tab || key == Qt::Key_Backtab)
                orderTabStops(*widget_.window());
        }
        return false;
    }

    void focusArrived(Qt::FocusReason reason) {
        // Coming back from another window or a popup keeps the earlier answer, so a ring that was
        // there before shows again.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            cameByKeyboard_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        if (cameByKeyboard_ && !ring_) {
            ring_ = new Ring;
            ring_->setWidget(&widget_);
        }
    }

    QWidget& widget_;
    QPointer<Ring> ring_;
    bool cameByKeyboard_ = false;
};

} // namespace

void makeKeyboardFocusable(QWidget& widget, int cornerRadius) {
    // The property doubles as the mark that a watcher exists, so it must be tested before it is
    // set; otherwise a second call would add a second watcher.
    if (!widget.property(radiusProperty).isValid())
        new FocusWatcher(widget);
    widget.setProperty(radiusProperty, cornerRadius);
    widget.setFocusPolicy(Qt::TabFocus);
}

} // namespace kelvra

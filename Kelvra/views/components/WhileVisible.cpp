#include "Kelvra/views/components/WhileVisible.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace kelvra {
namespace {

class VisibilityWatcher final : public QObject {
public:
    VisibilityWatcher(QWidget& widget, std::function<Subscription()> start)
        : QObject(&widget), widget_(widget), start_(std::move(start)) {
        widget.installEventFilter(this);
        checkSoon();
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Expose || type == QEvent::WindowStateChange)
            checkSoon();
        return false;
    }

    void checkSoon() {
        if (!std::exchange(isCheckPending_, true))
            QMetaObject::invokeMethod(this, &VisibilityWatcher::check, Qt::QueuedConnection);
    }

    void check() {
        isCheckPending_ = false;
        QWindow* const window = widget_.window()->windowHandle();
        if (window) {
            window->installEventFilter(this);
            widget_.window()->installEventFilter(this);
        }
        if (!widget_.isVisible() || !window || !window->isExposed() || widget_.window()->isMinimized())
            hold_.reset();
        else if (!hold_)
            hold_ = start_();
    }

    QWidget& widget_;
    std::function<Subscription()> start_;
    std::optional<Subscription> hold_;
    bool isCheckPending_ = false;
};

} // namespace

void whileVisible(QWidget& widget, std::function<Subscription()> start) {
    new VisibilityWatcher(widget, std::move(start));
}

} // namespace kelvra

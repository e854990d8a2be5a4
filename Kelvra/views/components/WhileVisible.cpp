/*
 * Holds a subscription for as long as a widget can be seen, and starts a new one each time it
 * comes back into view. Events of the widget, its top-level widget and its native window, together
 * with the occlusion callback, lead to `checkSoon`, which queues one `check`. That method alone
 * decides, from the state at that moment, whether to start or drop the hold.
 */
#include "Kelvra/views/components/WhileVisible.h"

#include "Kelvra/views/components/OcclusionWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>

namespace kelvra {
namespace {

class VisibilityWatcher final : public QObject {
public:
    VisibilityWatcher(QWidget& widget, std::function<Subscription()> start)
        : QObject(&widget), widget_(widget), start_(std::move(start)) {
        widget.installEventFilter(this);
        // Covers a widget that is already visible, for which no further event might come.
        checkSoon();
    }

    // The queued empty lambda owns the hold, which ends once the event loop has run and discarded
    // it. The receiver is `qApp` because a call queued on this object would be discarded together
    // with it, ending the hold at once.
    ~VisibilityWatcher() override {
        // The end of a hold may be announced to the widget and its children, which are half destroyed by now.
        if (hold_)
            QMetaObject::invokeMethod(
                qApp, [hold = std::make_shared<Subscription>(std::move(*hold_))] {}, Qt::QueuedConnection);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        // A window that is closed and shown again is a new one to the display.
        if (type == QEvent::PlatformSurface)
            occlusion_.reset();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Expose || type == QEvent::WindowStateChange)
            checkSoon();
        // The filter only observes; every event goes on to its receiver.
        return false;
    }

    void checkSoon() {
        // Several events often arrive together, and the flag folds them into one check. Queuing
        // also lets the widget finish handling the event before its state is read.
        if (!std::exchange(isCheckPending_, true))
            QMetaObject::invokeMethod(this, &VisibilityWatcher::check, Qt::QueuedConnection);
    }

    void check() {
        // Cleared first, so that a change caused by this check, such as one from `start_`, can
        // queue another.
        isCheckPending_ = false;
        QWindow* const window = widget_.window()->windowHandle();
        // The native window may not exist at the first check and can be replaced later, so the
        // filters are installed at each check. Qt does not install the same filter twice on an
        // object, so repeating this is harmless.
        if (window) {
            window->installEventFilter(this);
            widget_.window()->installEventFilter(this);
        }
        const bool isShown = widget_.isVisible() && window && window->isExposed() && !widget_.window()->isMinimized();
        // Created only once the window is exposed, as the watcher needs its native id. It is kept
        // while the window is hidden, until a platform surface event resets it.
        if (isShown && !occlusion_)
            occlusion_.emplace(*window, [this] { checkSoon(); });
        // `occlusion_` is read only when the widget is shown, and in that case the lines above
        // have filled it. An existing hold is left alone, so repeated checks do not restart the
        // subscription.
        if (!isShown || occlusion_->isCovered())
            hold_.reset();
        else if (!hold_)
            hold_ = start_();
    }

    QWidget& widget_;
    std::function<Subscription()> start_;
    std::optional<Subscription> hold_;
    std::optional<OcclusionWatcher> occlusion_;
    bool isCheckPending_ = false;
};

} // namespace

void whileVisible(QWidget& widget, std::function<Subscription()> start) {
    // The watcher makes itself a child of the widget, which deletes it. `start` may be called many
    // times until then, so whatever it captures must live as long as the widget.
    new VisibilityWatcher(widget, std::move(start));
}

} // namespace kelvra

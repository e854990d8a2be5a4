/*
 * Makes its window on demand, remembers the geometry when the window is asked to close, and
 * destroys it once it is really hidden.
 */
#include "Kelvra/views/root/WindowScene.h"

#include <QEvent>

namespace kelvra {

void WindowScene::open() {
    if (!window_) {
        window_ = makeWindow_();
        window_->restoreGeometry(geometry_);
        window_->installEventFilter(this);
    }
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool WindowScene::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Close) {
        geometry_ = window_->saveGeometry();
        // Queued, because the window is still handling its close event and must outlive it, and
        // may yet refuse to close.
        QMetaObject::invokeMethod(this, &WindowScene::discardIfClosed, Qt::QueuedConnection);
    }
    return false;
}

void WindowScene::discardIfClosed() {
    // It may have refused to close, or have been opened again since.
    if (window_ && !window_->isVisible())
        window_.reset();
}

} // namespace kelvra

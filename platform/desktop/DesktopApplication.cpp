#include "platform/desktop/DesktopApplication.h"

#include <QApplication>
#include <QSessionManager>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <optional>

namespace kelvra {

namespace {

/// Qt calls `exit` on the main thread when the display goes away, which is how many logins end. That unwinds no stack,
/// but it destroys the thread's own objects, and does so while the static ones are still there.
thread_local Subscription atSuddenExit;

WindowID idOf(const QWidget& window) {
    return WindowID{reinterpret_cast<std::uintptr_t>(&window)};
}

/// Null when the window is gone.
QWidget* find(WindowID id) {
    for (QWidget* const window : QApplication::topLevelWidgets())
        if (idOf(*window) == id)
            return window;
    return nullptr;
}

WindowInfo::Kind kindOf(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    if (type == Qt::Sheet || (window.parentWidget() && window.windowModality() == Qt::WindowModal))
        return WindowInfo::Kind::sheet;
    if ((type != Qt::Window && type != Qt::Dialog) || window.windowFlags().testFlag(Qt::BypassWindowManagerHint))
        return WindowInfo::Kind::panel;
    return window.windowFlags().testFlag(Qt::FramelessWindowHint) ? WindowInfo::Kind::untitled
                                                                  : WindowInfo::Kind::titled;
}

WindowInfo infoOf(const QWidget& window) {
    return {.id = idOf(window),
            .identifier = window.objectName().toStdString(),
            .kind = kindOf(window),
            .isVisible = window.isVisible() && !window.isMinimized(),
            .isMiniaturized = window.isVisible() && window.isMinimized()};
}

std::optional<WindowEvent> meaningOf(const QEvent& event, const QWidget& window) {
    switch (event.type()) {
    case QEvent::WindowActivate: return WindowEvent::didBecomeKey;
    case QEvent::WindowStateChange: {
        const bool wasMinimized = static_cast<const QWindowStateChangeEvent&>(event).oldState() & Qt::WindowMinimized;
        return wasMinimized && !window.isMinimized() ? std::optional(WindowEvent::didDeminiaturize) : std::nullopt;
    }
    // A close event may yet be refused, and the window system's own hiding is only minimising.
    case QEvent::Hide: return event.spontaneous() ? std::nullopt : std::optional(WindowEvent::willClose);
    default: return std::nullopt;
    }
}

void bringToFront(QWidget& window) {
    window.raise();
    window.activateWindow();
}

} // namespace

DesktopApplication::DesktopApplication() {
    QApplication::setQuitOnLastWindowClosed(false);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            activations_.notify();
    });
    // Whether the app opens at login is the login item's business, not the session manager's.
    connect(qApp, &QGuiApplication::saveStateRequest, this,
            [](QSessionManager& session) { session.setRestartHint(QSessionManager::RestartNever); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &DesktopApplication::willTerminate);
    atSuddenExit = Subscription([this] { willTerminate(); });
}

DesktopApplication::~DesktopApplication() {
    isTerminating_ = true;
    atSuddenExit.cancel();
}

std::vector<WindowInfo> DesktopApplication::windows() const {
    std::vector<WindowInfo> windows;
    for (const QWidget* const window : QApplication::topLevelWidgets())
        windows.push_back(infoOf(*window));
    return windows;
}

void DesktopApplication::deminiaturize(WindowID window) {
    if (QWidget* const widget = find(window))
        widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
}

void DesktopApplication::makeKeyAndOrderFront(WindowID window) {
    if (QWidget* const widget = find(window)) {
        widget->show();
        bringToFront(*widget);
    }
}

Subscription DesktopApplication::onWindowEvent(std::function<void(WindowEvent, WindowID)> handler) {
    return windowEvents_.add(std::move(handler));
}

void DesktopApplication::activate() {
    if (QApplication::activeWindow())
        return;
    for (QWidget* const window : QApplication::topLevelWidgets())
        if (const WindowInfo info = infoOf(*window); info.isVisible && info.kind == WindowInfo::Kind::titled)
            bringToFront(*window);
}

Subscription DesktopApplication::onDidBecomeActive(std::function<void()> handler) {
    return activations_.add(std::move(handler));
}

Subscription DesktopApplication::onReopen(std::function<void()> handler) {
    return reopenings_.add(std::move(handler));
}

void DesktopApplication::terminate() {
    // Not `quit`, which a window could refuse. Queued, because a loop that has not started yet would forget it.
    QMetaObject::invokeMethod(
        this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

Subscription DesktopApplication::onWillTerminate(std::function<void()> handler) {
    return terminations_.add(std::move(handler));
}

void DesktopApplication::reopen() {
    reopenings_.notify();
}

bool DesktopApplication::eventFilter(QObject* object, QEvent* event) {
    if (const auto* const window = qobject_cast<QWidget*>(object); window && window->isWindow())
        if (const auto meaning = meaningOf(*event, *window))
            windowEvents_.notify(*meaning, idOf(*window));
    return false;
}

void DesktopApplication::willTerminate() {
    if (!std::exchange(isTerminating_, true))
        terminations_.notify();
}

} // namespace kelvra

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <functional>

namespace kelvra {

/// Waits for the desktop to have a tray of either kind: status notifiers on the session bus, or X11's embedded windows.
/// Qt settles on a kind for good when it is first asked for a tray icon, and at login the app may be up before the
/// tray.
class TrayWatcher final : public QObject, private QAbstractNativeEventFilter {
public:
    /// The handler runs on a later turn of the event loop, for a tray that is there and for each that comes.
    explicit TrayWatcher(std::function<void()> onTray);

    /// Whether there has been a tray since this was made, which for a new one is whether there is one now.
    [[nodiscard]] bool hasSeenTray() const { return hasSeenTray_; }

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    void watchSessionBus();
    void watchDisplay();
    void found();

    std::function<void()> onTray_;
    /// The X11 selection that a tray owns.
    std::uint32_t selection_ = 0;
    bool hasSeenTray_ = false;
};

} // namespace kelvra

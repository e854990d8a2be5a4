#pragma once

#include "platform/Application.h"
#include "support/Observers.h"

#include <QObject>

namespace kelvra {

/// The `QApplication` and its top-level widgets, whose object names are their identifiers. Closing the last window does
/// not quit. The will-terminate handlers also run when the login session or the display goes away.
class DesktopApplication final : public QObject, public Application {
public:
    DesktopApplication();
    ~DesktopApplication() override;

    [[nodiscard]] std::vector<WindowInfo> windows() const override;
    void deminiaturize(WindowID window) override;
    void makeKeyAndOrderFront(WindowID window) override;
    Subscription onWindowEvent(std::function<void(WindowEvent, WindowID)> handler) override;

    /// Only remembered: a task bar lists windows rather than programs, so it follows the windows by itself.
    [[nodiscard]] ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
    void activate() override;
    Subscription onDidBecomeActive(std::function<void()> handler) override;

    Subscription onReopen(std::function<void()> handler) override;
    void terminate() override;
    Subscription onWillTerminate(std::function<void()> handler) override;

    /// Answers a second launch.
    void reopen();

private:
    bool eventFilter(QObject* object, QEvent* event) override;
    void willTerminate();

    ActivationPolicy policy_ = ActivationPolicy::regular;
    bool isTerminating_ = false;
    Observers<WindowEvent, WindowID> windowEvents_;
    Observers<> activations_;
    Observers<> reopenings_;
    Observers<> terminations_;
};

} // namespace kelvra

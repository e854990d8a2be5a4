#pragma once

#include "support/Subscription.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvra {

enum class WindowID : std::uintptr_t {};

struct WindowInfo {
    /// Panels are the menu-bar panel, the status item, menus and tooltips.
    enum class Kind { titled, untitled, panel, sheet };

    WindowID id{};
    std::string identifier;
    Kind kind = Kind::titled;
    bool isVisible = false;
    bool isMiniaturized = false;
};

enum class WindowEvent { didBecomeKey, didDeminiaturize, willClose };

/// Whether the app presents itself as an ordinary program or lives only in the menu bar.
enum class ActivationPolicy { regular, accessory };

/// This process as the desktop sees it. For the main thread.
class Application {
public:
    virtual ~Application() = default;

    [[nodiscard]] virtual std::vector<WindowInfo> windows() const = 0;
    virtual void deminiaturize(WindowID window) = 0;
    virtual void makeKeyAndOrderFront(WindowID window) = 0;
    virtual Subscription onWindowEvent(std::function<void(WindowEvent, WindowID)> handler) = 0;

    [[nodiscard]] virtual ActivationPolicy activationPolicy() const = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    /// Unhides the app and brings it to the front.
    virtual void activate() = 0;
    virtual Subscription onDidBecomeActive(std::function<void()> handler) = 0;

    /// The user launched the app while it was running.
    virtual Subscription onReopen(std::function<void()> handler) = 0;
    /// Quits, after the will-terminate handlers have run.
    virtual void terminate() = 0;
    /// Runs once, whoever asked the app to end.
    virtual Subscription onWillTerminate(std::function<void()> handler) = 0;
};

} // namespace kelvra

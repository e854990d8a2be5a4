/*
 * Plays the desktop's side of an application in memory. A test fills the window list and notifies
 * the observers, while calls from the app change plain fields that the test reads back. Requests
 * raise no events of their own, except that the first termination notifies its observers.
 */
#pragma once

#include "platform/Application.h"
#include "support/Observers.h"

#include <optional>

namespace kelvra {

/// An application whose windows are what the test lists, and whose events are what the test notifies.
struct FakeApplication final : Application {
    std::vector<WindowInfo> windowList;
    ActivationPolicy policy = ActivationPolicy::regular;
    int activations = 0;
    std::optional<WindowID> keyWindow;
    bool hasTerminated = false;

    Observers<WindowEvent, WindowID> windowEvents;
    Observers<> didBecomeActive;
    Observers<> reopened;
    Observers<> willTerminate;

    [[nodiscard]] std::vector<WindowInfo> windows() const override { return windowList; }
    void deminiaturize(WindowID id) override {
        // An id that is not listed changes nothing, and a window event is left to the test.
        for (WindowInfo& window : windowList)
            if (window.id == id)
                window.isMiniaturized = false;
    }
    void makeKeyAndOrderFront(WindowID id) override { keyWindow = id; }
    Subscription onWindowEvent(std::function<void(WindowEvent, WindowID)> handler) override {
        return windowEvents.add(std::move(handler));
    }

    [[nodiscard]] ActivationPolicy activationPolicy() const override { return policy; }
    void setActivationPolicy(ActivationPolicy wanted) override { policy = wanted; }
    void activate() override { ++activations; }
    Subscription onDidBecomeActive(std::function<void()> handler) override {
        return didBecomeActive.add(std::move(handler));
    }

    Subscription onReopen(std::function<void()> handler) override { return reopened.add(std::move(handler)); }
    void terminate() override {
        // The flag is set before the handlers run, so one that calls terminate again does not
        // start a second round.
        if (!std::exchange(hasTerminated, true))
            willTerminate.notify();
    }
    Subscription onWillTerminate(std::function<void()> handler) override {
        return willTerminate.add(std::move(handler));
    }
};

} // namespace kelvra

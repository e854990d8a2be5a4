/*
 * Plays the app's updater on a state that the test holds. The factory binds that state, and the
 * updaters it makes read and write it directly, so settings and counts outlast a relaunch of the
 * app.
 */
#pragma once

#include "platform/Updater.h"
#include "support/Observers.h"

namespace kelvra {

/// The app owns its updater, so what a test sets and reads lives outside of it.
class FakeUpdater final : public Updater {
public:
    struct State {
        bool canCheck = true;
        bool checksAutomatically = false;
        bool downloadsAutomatically = false;
        int checks = 0;
        Observers<> canCheckChanged;

        // The flag changes first, so a handler that asks canCheckForUpdates reads the new value.
        // Setting the same value again notifies too.
        void setCanCheck(bool can) {
            canCheck = can;
            canCheckChanged.notify();
        }
    };

    [[nodiscard]] static UpdaterFactory factory(State& state) {
        // Captured by reference, so the state must outlive the factory and the updaters made by
        // it.
        return [&state] { return std::make_unique<FakeUpdater>(state); };
    }

    explicit FakeUpdater(State& state) : state_(state) {}

    void checkForUpdates() override { ++state_.checks; }
    [[nodiscard]] bool canCheckForUpdates() const override { return state_.canCheck; }
    Subscription onCanCheckChange(std::function<void()> handler) override {
        return state_.canCheckChanged.add(std::move(handler));
    }

    [[nodiscard]] bool automaticallyChecks() const override { return state_.checksAutomatically; }
    void setAutomaticallyChecks(bool checks) override { state_.checksAutomatically = checks; }
    [[nodiscard]] bool automaticallyDownloads() const override { return state_.downloadsAutomatically; }
    void setAutomaticallyDownloads(bool downloads) override { state_.downloadsAutomatically = downloads; }

private:
    State& state_;
};

} // namespace kelvra

/*
 * Records notifications and requests for permission, and passes on the clicks that a test
 * notifies.
 */
#pragma once

#include "platform/NotificationCenter.h"
#include "support/Observers.h"
#include "support/Queue.h"

namespace kelvra {

/// Answers a request for permission on the queue's next turn.
struct FakeNotificationCenter final : NotificationCenter {
    explicit FakeNotificationCenter(Queue& mainQueue) : mainQueue_(mainQueue) {}

    bool grantsPermission = true;
    int permissionRequests = 0;
    std::vector<Notification> posted;
    Observers<> clicked;

    void requestAuthorization(std::function<void(bool)> completion) override {
        ++permissionRequests;
        // The answer is copied into the call now, so a change of grantsPermission before the
        // queue's next turn does not alter a pending one.
        mainQueue_.post(std::bind_front(std::move(completion), grantsPermission));
    }
    void post(const Notification& notification) override { posted.push_back(notification); }
    Subscription onResponse(std::function<void()> handler) override { return clicked.add(std::move(handler)); }

private:
    Queue& mainQueue_;
};

} // namespace kelvra

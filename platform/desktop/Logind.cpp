/*
 * Listens to the login manager on the system bus and passes sleep and wake on to observers. A
 * delay lock is asked for at the start and again after each wake; going to sleep gives it away to
 * the handlers, and the machine waits until the last of them lets go of it or logind's own time
 * limit runs out.
 */
#include "platform/desktop/Logind.h"

#include <QDBusUnixFileDescriptor>

namespace kelvra {

Logind::Logind(const QDBusConnection& systemBus, Logger logger)
    : logger_(std::move(logger)), manager_(systemBus, {.service = "org.freedesktop.login1",
                                                       .path = "/org/freedesktop/login1",
                                                       .interface = "org.freedesktop.login1.Manager"}) {
    manager_.onSignal("PrepareForSleep", [this](const QVariantList& arguments) {
        if (arguments.value(0).toBool())
            willSleep();
        else
            didWake();
    });
    takeDelayLock();
}

Subscription Logind::onWillSleep(std::function<void(Delay)> handler) {
    return sleepers_.add(std::move(handler));
}

Subscription Logind::onDidWake(std::function<void()> handler) {
    return wakers_.add(std::move(handler));
}

void Logind::requestRestart() {
    constexpr bool mayAskForPassword = true;
    manager_.call("Reboot", {mayAskForPassword}, [this](const QDBusMessage& reply) {
        if (!succeeded(reply))
            logger_.error("Could not restart: " + reply.errorMessage().toStdString());
    });
}

void Logind::takeDelayLock() {
    manager_.call("Inhibit", {"sleep", "Kelvra", "Handing the fans back to the system", "delay"},
                  [this](const QDBusMessage& reply) {
                      // The reply comes later, perhaps when sleep has already begun. A lock kept
                      // then would reach no handler, so it is dropped, and didWake() asks for
                      // another.
                      if (!succeeded(reply))
                          logger_.notice("Sleep cannot be delayed: " + reply.errorMessage().toStdString());
                      else if (isAwake_)
                          delayLock_ = std::make_shared<QDBusUnixFileDescriptor>(
                              reply.arguments().value(0).value<QDBusUnixFileDescriptor>());
                  });
}

void Logind::willSleep() {
    isAwake_ = false;
    // Emptied before the handlers run, so that this object's own reference does not hold up sleep.
    sleepers_.notify(std::exchange(delayLock_, {}));
}

void Logind::didWake() {
    isAwake_ = true;
    takeDelayLock();
    wakers_.notify();
}

} // namespace kelvra

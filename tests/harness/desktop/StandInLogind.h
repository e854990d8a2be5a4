#pragma once

#include "tests/harness/desktop/StandInService.h"

#include <QDBusArgument>

namespace kelvra {

/// A login manager on the private bus, which puts nothing to sleep and restarts nothing.
class StandInLogind final : public StandInService {
public:
    explicit StandInLogind(PrivateBus& bus)
        : StandInService(bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                         "logind") {}

    void fallAsleep() { emitSignal("PrepareForSleep", "b", {true}); }
    void wake() { emitSignal("PrepareForSleep", "b", {false}); }

    [[nodiscard]] bool isSleepDelayed() const {
        const auto locks = call("ListInhibitors").value(0).value<QDBusArgument>();
        locks.beginArray();
        const bool isEmpty = locks.atEnd();
        locks.endArray();
        return !isEmpty;
    }
};

} // namespace kelvra

#pragma once

#include "platform/Logger.h"
#include "platform/Restarter.h"
#include "platform/SleepWatcher.h"
#include "platform/desktop/BusObject.h"
#include "support/Observers.h"

namespace kelvra {

/// The system's login manager. While the machine is awake this holds a delay lock, without which the machine could be
/// asleep before anybody had heard of it.
class Logind final : public SleepWatcher, public Restarter {
public:
    Logind(const QDBusConnection& systemBus, Logger logger);

    Subscription onWillSleep(std::function<void(Delay)> handler) override;
    Subscription onDidWake(std::function<void()> handler) override;
    void requestRestart() override;

private:
    void takeDelayLock();
    void willSleep();
    void didWake();

    const Logger logger_;
    BusObject manager_;
    bool isAwake_ = true;
    Delay delayLock_;
    Observers<Delay> sleepers_;
    Observers<> wakers_;
};

} // namespace kelvra

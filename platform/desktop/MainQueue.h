#pragma once

#include "support/Queue.h"

#include <QObject>

namespace kelvra {

/// The main thread's event loop as a queue. Timers are started and cancelled on the main thread only.
class MainQueue final : public Queue {
public:
    void post(Work work) override;
    Subscription postAfter(Seconds delay, Work work) override;

private:
    QObject context_;
};

} // namespace kelvra

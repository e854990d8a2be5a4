#pragma once

#include "support/Queue.h"

#include <memory>

namespace kelvra {

/// The main thread's event loop as a queue. Any thread may post; timers are started and cancelled on the main thread
/// only.
class MainQueue final : public Queue {
public:
    MainQueue();
    ~MainQueue() override;

    void post(Work work) override;
    Subscription postAfter(Seconds delay, Work work) override;

private:
    class Mailbox;
    const std::unique_ptr<Mailbox> mailbox_;
};

} // namespace kelvra

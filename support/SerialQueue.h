#pragma once

#include "support/Queue.h"

#include <memory>
#include <string>
#include <thread>

namespace kelvra {

/// A worker queue on a thread of its own, which sleeps while there is nothing to do.
class SerialQueue final : public WorkerQueue {
public:
    /// The label's end names the thread in debuggers.
    explicit SerialQueue(const std::string& label);
    ~SerialQueue() override;

    void post(Work work) override;
    Subscription postAfter(Seconds delay, Work work) override;
    void runAndWait(Work work) override;

private:
    struct Agenda;

    std::shared_ptr<Agenda> agenda_;
    std::thread thread_;
};

} // namespace kelvra

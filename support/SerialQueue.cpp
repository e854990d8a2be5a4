#include "support/SerialQueue.h"

#include <pthread.h>

#include <condition_variable>
#include <future>
#include <map>
#include <mutex>

namespace kelvra {

/// Posted work and timers share one order, so that a flood of either cannot starve the other.
struct SerialQueue::Agenda {
    using SteadyClock = std::chrono::steady_clock;
    using Slot = std::pair<SteadyClock::time_point, std::uint64_t>;

    std::mutex mutex;
    std::condition_variable changed;
    std::map<Slot, Work> entries;
    std::uint64_t added = 0;
    bool isClosing = false;

    Slot add(Seconds delay, Work work) {
        std::unique_lock lock(mutex);
        const Slot slot{SteadyClock::now() + std::chrono::ceil<SteadyClock::duration>(delay), added++};
        entries.emplace(slot, std::move(work));
        lock.unlock();
        changed.notify_one();
        return slot;
    }

    /// Hands the work back so that its captures are destroyed outside the lock.
    auto remove(Slot slot) {
        const std::scoped_lock lock(mutex);
        return entries.extract(slot);
    }

    /// Empty once the queue is closing and nothing is due.
    Work next() {
        std::unique_lock lock(mutex);
        while (entries.empty() || entries.begin()->first.first > SteadyClock::now()) {
            if (isClosing)
                return {};
            if (entries.empty())
                changed.wait(lock);
            else
                changed.wait_until(lock, SteadyClock::time_point(entries.begin()->first.first));
        }
        return std::move(entries.extract(entries.begin()).mapped());
    }
};

SerialQueue::SerialQueue(const std::string& label)
    : agenda_(std::make_shared<Agenda>()), thread_([agenda = agenda_.get(), label] {
          constexpr std::size_t longestThreadName = 15;
          pthread_setname_np(pthread_self(), label.c_str() + label.size() - std::min(label.size(), longestThreadName));
          while (const Work work = agenda->next())
              work();
      }) {}

SerialQueue::~SerialQueue() {
    {
        const std::scoped_lock lock(agenda_->mutex);
        agenda_->isClosing = true;
    }
    agenda_->changed.notify_one();
    thread_.join();
}

void SerialQueue::post(Work work) {
    // The work may be what lets another thread destroy this queue, before add() has returned.
    std::shared_ptr(agenda_)->add(0s, std::move(work));
}

Subscription SerialQueue::postAfter(Seconds delay, Work work) {
    return Subscription([weak = std::weak_ptr(agenda_), slot = agenda_->add(delay, std::move(work))] {
        if (const auto agenda = weak.lock())
            agenda->remove(slot);
    });
}

void SerialQueue::runAndWait(Work work) {
    const auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
    auto finished = task->get_future();
    post([task] { (*task)(); });
    finished.get();
}

} // namespace kelvra

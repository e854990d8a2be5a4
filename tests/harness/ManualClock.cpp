/*
 * Simulates time with a single number, the elapsed seconds, and one sorted agenda that all queues
 * of a clock share. Queues only add entries; `advance()` takes them out in order, moves the time
 * to each and runs it on the calling thread.
 */
#include "tests/harness/ManualClock.h"

#include <algorithm>
#include <map>

namespace kelvra {

// Held by shared pointer, so that queues and subscriptions may outlive the clock.
struct ManualClock::Agenda {
    using Slot = std::pair<Seconds, std::uint64_t>;
    struct Entry {
        const Queue* queue;
        Queue::Work work;
    };

    Seconds elapsed{};
    std::map<Slot, Entry> entries;
    // Breaks ties: two entries due at 3 s get the slots (3, 0) and (3, 1), and run in the order
    // they were added.
    std::uint64_t added = 0;

    /// Takes the queue's first entry that is due by then.
    auto take(const Queue* queue, Seconds limit) {
        const auto first = std::ranges::find(entries, queue, [](const auto& entry) { return entry.second.queue; });
        return first != entries.end() && first->first.first <= limit ? entries.extract(first)
                                                                     : decltype(entries)::node_type();
    }
};

class ManualClock::ManualQueue final : public WorkerQueue {
public:
    explicit ManualQueue(std::shared_ptr<Agenda> agenda) : agenda_(std::move(agenda)) {}

    ~ManualQueue() override {
        runWhatIsDue();
        // Discards timers still to come, as their entries point to this queue.
        while (agenda_->take(this, Seconds::max())) {
        }
    }

    void post(Work work) override { add(0s, std::move(work)); }

    Subscription postAfter(Seconds delay, Work work) override {
        // The timer is added right here, not on cancelling. Extracting a slot that has already run
        // does nothing.
        return Subscription([agenda = agenda_, slot = add(delay, std::move(work))] { agenda->entries.extract(slot); });
    }

    void runAndWait(Work work) override {
        runWhatIsDue();
        work();
    }

private:
    Agenda::Slot add(Seconds delay, Work work) {
        const Agenda::Slot slot{agenda_->elapsed + delay, agenda_->added++};
        agenda_->entries.emplace(slot, Agenda::Entry{this, std::move(work)});
        return slot;
    }

    void runWhatIsDue() {
        while (const auto entry = agenda_->take(this, agenda_->elapsed))
            entry.mapped().work();
    }

    std::shared_ptr<Agenda> agenda_;
};

ManualClock::ManualClock(Date start) : agenda_(std::make_shared<Agenda>()), dateAtStart_(start) {}

ManualClock::~ManualClock() = default;

Date ManualClock::now() const {
    return dateAtStart_ + agenda_->elapsed;
}

Instant ManualClock::uptime() const {
    return Instant(agenda_->elapsed);
}

void ManualClock::pause(Seconds duration) {
    agenda_->elapsed += duration;
}

std::unique_ptr<WorkerQueue> ManualClock::makeQueue(const std::string&) {
    return std::make_unique<ManualQueue>(agenda_);
}

void ManualClock::advance(Seconds duration) {
    auto& [elapsed, entries, added] = *agenda_;
    const Seconds end = elapsed + duration;
    // Work may itself pause the clock beyond `end`, and what has fallen due by then runs too. Each
    // entry is extracted before it runs, so it can freely add or cancel others.
    while (!entries.empty() && entries.begin()->first.first <= std::max(end, elapsed)) {
        const auto entry = entries.extract(entries.begin());
        // An overdue entry, left behind by `pause()`, must not turn the time back.
        elapsed = std::max(elapsed, entry.key().first);
        entry.mapped().work();
    }
    elapsed = std::max(elapsed, end);
}

void ManualClock::sleep(Seconds duration) {
    agenda_->elapsed += duration;
    timeAsleep_ += duration;
    settle();
}

void ManualClock::suspend(Seconds duration) {
    pause(duration);
    timeAsleep_ += duration;
}

void ManualClock::setDate(Date date) {
    // `now()` adds the elapsed time again: after 60 s, the start becomes the date minus 60 s.
    dateAtStart_ = date - agenda_->elapsed;
}

} // namespace kelvra

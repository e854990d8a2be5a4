#pragma once

#include "platform/Clock.h"

#include <memory>

namespace kelvra {

/// Time that passes only when a test says so. All of its queues run on the test's thread, inside `settle()` and
/// `advance()`, in the order in which their work fell due.
class ManualClock final : public Clock {
public:
    /// 2026-12-21 12:00:00 UTC, a Monday.
    static constexpr Date defaultStart = dateFromUnixSeconds(1'797'854'400);

    explicit ManualClock(Date start = defaultStart);
    ~ManualClock() override;

    [[nodiscard]] Date now() const override;
    [[nodiscard]] Instant uptime() const override;
    [[nodiscard]] Seconds timeAsleep() const override { return timeAsleep_; }
    /// Time passes but nothing runs, as for a thread that is blocked.
    void pause(Seconds duration) override;
    [[nodiscard]] std::unique_ptr<WorkerQueue> makeQueue(const std::string& label) override;

    /// Runs everything that is due, and what that posts in turn.
    void settle() { advance(0s); }
    /// Lets the time pass, running each timer at its moment.
    void advance(Seconds duration);
    /// Sets the calendar, as a user might. Uptime and timers do not notice.
    void setDate(Date date);
    /// The machine sleeps that long: the time passes, and the timers that fall due in it run at its end.
    void sleep(Seconds duration);
    /// The machine sleeps that long while the calling thread is blocked, as `pause` does: nothing runs meanwhile.
    void suspend(Seconds duration);

private:
    struct Agenda;
    class ManualQueue;

    std::shared_ptr<Agenda> agenda_;
    Date dateAtStart_;
    Seconds timeAsleep_{};
};

} // namespace kelvra

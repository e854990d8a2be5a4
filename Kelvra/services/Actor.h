#pragma once

#include "Kelvra/services/Completion.h"
#include "platform/Clock.h"
#include "support/Lifetime.h"

#include <atomic>
#include <deque>
#include <exception>
#include <future>
#include <type_traits>

namespace kelvra {

/// Confines an object to a worker queue, on which it is made and used. The main thread awaits its operations, which
/// run in the order of the calls:
///
///     const auto snapshot = co_await monitor.call(&HardwareMonitor::snapshot, now);
///
/// Destroying the actor finishes the calls that were made and abandons the coroutines that wait for them.
template <class T>
class Actor final {
public:
    /// The arguments of the object's constructor are copied; `std::ref` hands over a reference.
    template <class... Arguments>
    Actor(Clock& clock, Queue& mainQueue, const std::string& label, Arguments... arguments)
        : mainQueue_(mainQueue), queue_(clock.makeQueue(label)) {
        dispatch([this, arguments...] { object_.emplace(arguments...); });
    }

    /// Invokes the operation with the object and copies of the arguments. What it throws is thrown to the caller.
    template <class Operation, class... Arguments>
    auto call(const Operation& operation, const Arguments&... arguments) {
        using Result = std::remove_cvref_t<std::invoke_result_t<Operation, T&, const Arguments&...>>;
        std::function<Result(T&)> work = [=](T& object) -> Result {
            return std::invoke(operation, object, arguments...);
        };
        return perform(std::move(work));
    }

    /// Whether the calls that were made have finished by the deadline, for a process that is about to end: the object
    /// may be held up in the system. One that has nothing left to do has finished, however late it is asked. Only for a
    /// queue on a thread of its own.
    [[nodiscard]] bool finishesBy(std::chrono::steady_clock::time_point deadline) {
        if (unfinished_ == 0)
            return true;
        const auto finished = std::make_shared<std::promise<void>>();
        const std::future<void> done = finished->get_future();
        queue_->post([finished] { finished->set_value(); });
        return done.wait_until(deadline) == std::future_status::ready;
    }

private:
    template <class Result>
    Task<Result> perform(std::function<Result(T&)> work) {
        std::optional<Result> result;
        std::function<void(T&)> keepResult = [&](T& object) { result.emplace(work(object)); };
        co_await perform(keepResult);
        co_return std::move(*result);
    }

    // The worker may use this coroutine's variables: they last until it has reported back or its queue is gone.
    Task<> perform(std::function<void(T&)> work) {
        std::exception_ptr failure;
        Completion<> finished;
        waiting_.push_back(finished.callback());
        dispatch([this, &work, &failure, resume = lifetime_.guarding([this] { resumeFirst(); })] {
            try {
                work(*object_);
            } catch (...) {
                failure = std::current_exception();
            }
            mainQueue_.post(resume);
        });
        co_await finished;
        if (failure)
            std::rethrow_exception(failure);
    }

    /// Counted until it has run, so that an idle worker is known as such without a wait that a late question could not
    /// afford.
    template <class Work>
    void dispatch(Work work) {
        ++unfinished_;
        queue_->post([this, work = std::move(work)] {
            work();
            --unfinished_;
        });
    }

    void resumeFirst() {
        const auto resume = std::move(waiting_.front());
        waiting_.pop_front();
        resume({});
    }

    Queue& mainQueue_;
    std::optional<T> object_;
    /// Kept here, not in the work, so that a coroutine is only ever resumed or abandoned on the main thread.
    std::deque<std::function<void(std::monostate)>> waiting_;
    /// The work posted to the queue that has not run to its end.
    std::atomic<int> unfinished_ = 0;
    std::unique_ptr<WorkerQueue> queue_;
    Lifetime lifetime_;
};

} // namespace kelvra

#pragma once

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace kelvra {

/// What a coroutine was waiting for will never come. Deliberately no `std::exception`, so that nothing handles it.
struct Abandoned {};

template <class T = void>
using Task = QCoro::Task<T>;

/// Lets a coroutine wait for a callback on its own thread:
///
///     Completion<bool> answer;
///     notifications.requestAuthorization(answer.callback());
///     const bool granted = co_await answer;
///
/// The first call of the callback wins and later ones do nothing, so a reply and a time-out can race for it. When every
/// copy of the callback is dropped uncalled, the coroutine resumes with `Abandoned` thrown, which unwinds it and
/// whatever waits for it; that is how work ends when its owner goes away.
template <class T = std::monostate>
class Completion final {
public:
    [[nodiscard]] std::function<void(T)> callback() {
        auto caller = state_->caller.lock();
        if (!caller)
            state_->caller = caller = std::make_shared<Caller>(state_);
        return [caller](T value) { finish(caller->state, std::move(value)); };
    }

    // The names that the language asks of something awaitable.
    [[nodiscard]] bool await_ready() const { return state_->isFinished; }
    void await_suspend(std::coroutine_handle<> waiting) { state_->waiting = waiting; }
    T await_resume() {
        if (!state_->value)
            throw Abandoned();
        return std::move(*state_->value);
    }

private:
    struct Caller;

    struct State {
        bool isFinished = false;
        std::optional<T> value;
        std::coroutine_handle<> waiting;
        std::weak_ptr<Caller> caller;
    };

    struct Caller {
        explicit Caller(std::shared_ptr<State> shared) : state(std::move(shared)) {}
        ~Caller() { finish(state, std::nullopt); }
        std::shared_ptr<State> state;
    };

    static void finish(std::shared_ptr<State> state, std::optional<T> value) {
        if (std::exchange(state->isFinished, true))
            return;
        state->value = std::move(value);
        if (state->waiting)
            state->waiting.resume();
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace kelvra

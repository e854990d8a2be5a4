#pragma once

#include <functional>
#include <utility>

namespace kelvra {

/// Keeps something going (a handler, a timer, a hold) until it is destroyed or cancelled.
class [[nodiscard]] Subscription final {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
    Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, {})) {}
    ~Subscription() { cancel(); }

    Subscription& operator=(Subscription&& other) noexcept {
        const Subscription previous(std::exchange(end_, std::exchange(other.end_, {})));
        return *this;
    }

    void cancel() {
        if (const auto end = std::exchange(end_, {}))
            end();
    }

    explicit operator bool() const { return end_ != nullptr; }

private:
    std::function<void()> end_;
};

} // namespace kelvra

#pragma once

#include <functional>
#include <future>
#include <memory>

namespace kelvra {

/// Starts an operation, and blocks until another thread has called the completion that it was given.
template <class Result>
Result awaitedResult(const std::function<void(std::function<void(Result)>)>& start) {
    const auto result = std::make_shared<std::promise<Result>>();
    auto future = result->get_future();
    start([result](Result value) { result->set_value(std::move(value)); });
    return future.get();
}

} // namespace kelvra

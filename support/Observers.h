#pragma once

#include "support/Subscription.h"

#include <memory>
#include <vector>

namespace kelvra {

/// The handlers of one event, for use on one thread. A handler may add and cancel subscriptions while it runs, and a
/// subscription may outlive the list.
template <class... Arguments>
class Observers final {
public:
    using Handler = std::function<void(Arguments...)>;

    Subscription add(Handler handler) {
        auto entry = std::make_shared<Handler>(std::move(handler));
        std::erase_if(handlers_, [](const auto& weak) { return weak.expired(); });
        handlers_.push_back(entry);
        return Subscription([entry]() mutable { entry.reset(); });
    }

    void notify(const Arguments&... arguments) const {
        for (const auto& weak : std::vector(handlers_))
            if (const auto handler = weak.lock())
                (*handler)(arguments...);
    }

private:
    std::vector<std::weak_ptr<Handler>> handlers_;
};

} // namespace kelvra

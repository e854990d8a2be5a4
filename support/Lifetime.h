#pragma once

#include <memory>

namespace kelvra {

/// A member that lets callbacks and coroutines on its owner's thread find out whether the owner still lives.
class Lifetime final {
public:
    using Witness = std::weak_ptr<const void>;

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    /// Expires with the owner.
    [[nodiscard]] Witness witness() const { return token_; }

    /// The callback, made to do nothing once the owner is gone.
    template <class Callback>
    [[nodiscard]] auto guarding(Callback callback) const {
        return [owner = witness(), callback = std::move(callback)](auto&&... arguments) mutable {
            if (!owner.expired())
                callback(std::forward<decltype(arguments)>(arguments)...);
        };
    }

private:
    std::shared_ptr<const void> token_ = std::make_shared<char>();
};

} // namespace kelvra

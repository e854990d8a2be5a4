#pragma once

namespace kelvra {

/// Whether the app opens when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    [[nodiscard]] virtual bool isEnabled() const = 0;
    /// Both throw a `std::exception` that says why they failed.
    virtual void enable() = 0;
    virtual void disable() = 0;
};

} // namespace kelvra

#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kelvra {

/// Carries commands to the fans, in the order in which they are given. For the main thread, where it calls replies.
class FanCommanding {
public:
    /// Called once: with nothing on success, otherwise with a sentence for the user, without its full stop. A command
    /// that failed by timing out may still be carried out.
    using Reply = std::function<void(std::optional<std::string> failure)>;

    virtual ~FanCommanding() = default;
    [[nodiscard]] virtual bool canControlFans() const = 0;
    virtual void setTarget(double rpm, int fan, Reply reply) = 0;
    /// Gives every fan back to the system.
    virtual void restoreSystemControl(Reply reply) = 0;
    /// The same for quitting: blocks briefly and reports nothing.
    virtual void restoreSystemControlNow() = 0;
};

} // namespace kelvra

#pragma once

#include <memory>

struct xcb_connection_t;

namespace kelvra {

/// The screen of the current X display. Throws `std::runtime_error` when that cannot be reached.
class Screen final {
public:
    Screen();

    /// The desktop is black, and a window opens in its middle. So this tells when one has painted itself, which is
    /// later than when the window manager frames it.
    [[nodiscard]] bool isLightInTheMiddle() const;

private:
    std::shared_ptr<xcb_connection_t> connection_;
};

} // namespace kelvra

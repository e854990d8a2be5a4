/*
 * Tells whether a window has painted itself by fetching the single pixel in the middle of the X
 * screen.
 */
#include "tools/footprint/Screen.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <stdexcept>

namespace kelvra {

// xcb_connect returns an object even when it fails, and that has to be disconnected too, so it
// gets its owner before the check.
Screen::Screen() : connection_(::xcb_connect(nullptr, nullptr), ::xcb_disconnect) {
    if (::xcb_connection_has_error(connection_.get()))
        throw std::runtime_error("The display cannot be reached");
}

bool Screen::isLightInTheMiddle() const {
    constexpr std::uint8_t lightestOfAFrame = 0xe8;
    const xcb_screen_t& screen = *::xcb_setup_roots_iterator(::xcb_get_setup(connection_.get())).data;
    const auto request = ::xcb_get_image(connection_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen.root,
                                         static_cast<std::int16_t>(screen.width_in_pixels / 2),
                                         static_cast<std::int16_t>(screen.height_in_pixels / 2), 1, 1, ~0U);
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> pixel(
        ::xcb_get_image_reply(connection_.get(), request, nullptr), std::free);
    if (!pixel)
        throw std::runtime_error("The display has gone");
    // Green is the second byte of a 32-bit pixel whether red or blue comes first.
    const std::uint8_t green = ::xcb_get_image_data(pixel.get())[1];
    return green > lightestOfAFrame;
}

} // namespace kelvra

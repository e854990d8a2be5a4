#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace kelvra {

/// Null unless the windows are on an X11 display.
[[nodiscard]] inline xcb_connection_t* x11Connection() {
    // Off screen there is the interface, but no display behind it.
    const auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

/// Frees what the X11 library has allocated for its caller.
template <class Reply>
[[nodiscard]] auto owned(Reply* reply) {
    return std::unique_ptr<Reply, decltype(&std::free)>(reply, &std::free);
}

} // namespace kelvra

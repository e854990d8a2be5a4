#pragma once

#include "tests/harness/Eventually.h"

#include <QCoreApplication>

namespace kelvra {

/// As `eventually`, running the main thread's event loop meanwhile.
[[nodiscard]] inline bool eventuallyWithEvents(const std::function<bool()>& condition) {
    return eventually([&] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return condition();
    });
}

} // namespace kelvra

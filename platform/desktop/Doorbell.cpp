/*
 * Wakes the main thread's event loop by writing to a descriptor that a socket notifier watches.
 */
#include "platform/desktop/Doorbell.h"

#include <QSocketNotifier>

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <tuple>

namespace kelvra {

void ringDoorbell(int descriptor) {
    // A signal can land between a failed call and its check of errno, which write may overwrite.
    const int interruptedError = errno;
    const std::uint64_t ring = 1;
    std::ignore = ::write(descriptor, &ring, sizeof ring);
    errno = interruptedError;
}

Subscription answerDoorbell(int descriptor, std::function<void()> handler) {
    auto notifier = std::make_shared<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [descriptor, handler = std::move(handler)] {
        // Emptied before the handler runs, so a ring during it triggers another round. Three rings
        // waiting in a pipe take three reads but one call.
        for (std::uint64_t ring = 0; ::read(descriptor, &ring, sizeof ring) > 0;) {
        }
        handler();
    });
    return Subscription([notifier]() mutable { notifier.reset(); });
}

} // namespace kelvra

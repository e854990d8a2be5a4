/*
 * Wraps poll so that a signal does not end the wait early.
 */
#include "platform/common/Polling.h"

#include "support/Numbers.h"

#include <cerrno>

namespace kelvra {

bool awaitEvents(std::span<pollfd> watched, std::optional<Seconds> timeout) {
    // poll takes -1 as no limit, and a timeout of 0.25 s becomes 250.
    const int milliseconds = timeout ? roundedToInt(*timeout / 1ms) : -1;
    for (;;) {
        const int count = ::poll(watched.data(), watched.size(), milliseconds);
        if (count >= 0 || errno != EINTR)
            return count > 0;
    }
}

bool isReadable(int descriptor, Seconds timeout) {
    pollfd watched{descriptor, POLLIN, 0};
    return awaitEvents({&watched, 1}, timeout);
}

} // namespace kelvra

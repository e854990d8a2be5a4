/*
 * Starts the helper on a listening socket that the process inherits. The controller is opened
 * first with privileged access, then the socket's owner is looked up and becomes the user for the
 * listener. An exception on the way is logged and becomes a failing exit status.
 */
#include "KelvraHelper/HelperMain.h"
#include "helper-protocol/HelperConstants.h"
#include "platform/common/ProcessLog.h"
#include "platform/common/SystemClock.h"
#include "platform/common/link/SocketListener.h"
#include "platform/common/link/Sockets.h"
#include "platform/common/signing/ExecutableIdentity.h"
#include "platform/linux/HwmonSMC.h"

#include <cstdlib>

int main() {
    using namespace kelvra;
    SystemClock clock;
    ProcessLog log(clock);
    try {
        HwmonSMC smc("/", clock, SMCDevice::Access::privileged);
        const ExecutableIdentity identity;
        // The installation gives the socket to the user who installed the helper, and that is whom the helper serves.
        FileDescriptor socket = inheritedListeningSocket();
        // Must come before the next line, which moves `socket` away.
        const uid_t user = listeningSocketOwner(socket.get());
        SocketListener listener(std::move(socket), user);
        runHelper({identity, listener, smc, clock, log});
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        log.write(LogLevel::error, HelperConstants::helperLabel, "service", error.what());
        return EXIT_FAILURE;
    }
}

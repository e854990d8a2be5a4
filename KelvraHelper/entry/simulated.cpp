/*
 * Runs the same helper loop against a simulated machine whose state is tied to a shared folder.
 * The process claims the helper's label there, registers its own pid with the simulation, and
 * binds its listening socket itself instead of inheriting one.
 */
#include "KelvraHelper/HelperMain.h"
#include "helper-protocol/HelperConstants.h"
#include "platform/common/ProcessLog.h"
#include "platform/common/SystemClock.h"
#include "platform/common/link/SocketListener.h"
#include "platform/common/link/Sockets.h"
#include "platform/common/signing/ExecutableIdentity.h"
#include "platform/simulated/DaemonProcess.h"
#include "platform/simulated/SimulatedMac.h"

#include <unistd.h>

#include <cstdlib>

int main() {
    using namespace kelvra;
    SystemClock clock;
    ProcessLog log(clock);
    try {
        const Path folder = SimulatedMac::sharedFolder();
        // Named, though not used again, so that the descriptor lives until the try block ends and
        // not just for this statement.
        const FileDescriptor onlyHelper = DaemonProcess(folder, HelperConstants::helperLabel).claim();
        SimulatedMac mac(clock, folder);
        mac.setHelperPid(::getpid());

        const ExecutableIdentity identity;
        SocketListener listener(boundListeningSocket(serviceSocketPath(folder, HelperConstants::machServiceName)),
                                ::getuid());
        runHelper({identity, listener, mac.privilegedSMC(), clock, log});
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        log.write(LogLevel::error, HelperConstants::helperLabel, "service", error.what());
        return EXIT_FAILURE;
    }
}

#include "KelvraHelper/HelperMain.h"
#include "platform/common/ProcessLog.h"
#include "platform/common/SystemClock.h"
#include "platform/common/link/SocketListener.h"
#include "platform/common/link/Sockets.h"
#include "platform/common/signing/ExecutableIdentity.h"
#include "platform/linux/HwmonSMC.h"

#include <fmt/core.h>

int main() try {
    using namespace kelvra;
    SystemClock clock;
    ProcessLog log(clock);
    const ExecutableIdentity identity;
    SocketListener listener(inheritedListeningSocket());
    HwmonSMC smc("/", clock, SMCDevice::Access::privileged);
    runHelper({.identity = identity, .listener = listener, .smc = smc, .clock = clock, .log = log});
} catch (const std::exception& error) {
    fmt::print(stderr, "KelvraHelper: {}\n", error.what());
    return 1;
}

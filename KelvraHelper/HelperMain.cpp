#include "KelvraHelper/HelperMain.h"

#include "KelvraHelper/HelperService.h"
#include "helper-protocol/HelperConstants.h"

#include <fmt/core.h>

#include <csignal>

namespace kelvra {

std::string makeClientRequirement(const CodeIdentity& identity) {
    const auto team = identity.teamIdentifier();
    if (!team)
        return "never";
    return fmt::format(R"(identifier "{}" and anchor apple generic and certificate leaf[subject.OU] = "{}")",
                       HelperConstants::appBundleIdentifier, *team);
}

void runHelper(const HelperPlatform& platform) {
    // Blocked first, and so in every thread: there is no moment at which it could end a helper that holds the fans.
    sigset_t termination;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &termination, nullptr);

    const std::string requirement = makeClientRequirement(platform.identity);
    HelperService service(requirement, platform.smc, platform.clock, platform.log);
    service.startWatchdog();
    Subscription listening = platform.listener.listen(HelperConstants::machServiceName, requirement, service);

    int received = 0;
    sigwait(&termination, &received);
    // A client let in now would be told that the helper is ready, and its hang-up would try the hand-back again.
    listening.cancel();
    service.handleTerminationSignal();
}

} // namespace kelvra

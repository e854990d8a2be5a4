/*
 * Forks the app into a child and waits for it with the usual signals blocked, so that an
 * interruption arrives as a value and the parent lives on to clean up. Once the child is gone, the
 * helper is stopped and its log read, and only then is a failure thrown.
 */
#include "tools/tour/Supervision.h"

#include "helper-protocol/HelperConstants.h"
#include "platform/simulated/DaemonProcess.h"
#include "platform/simulated/SimulatedMac.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <system_error>

namespace kelvra {
namespace {

/// Enough for a sanitized build on a busy machine, and less than CTest allows.
constexpr timespec patience{.tv_sec = 150};

/// The reason for the failure, if it failed.
std::optional<std::string> awaitEnd(pid_t child, const sigset_t& signals) {
    int status = 0;
    // Blocked since before the fork, SIGCHLD stays pending if the child ends between this check
    // and the wait, and so wakes the wait at once.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        const int signal = ::sigtimedwait(&signals, nullptr, &patience);
        if (signal == SIGCHLD || (signal < 0 && errno == EINTR))
            continue;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // A negative value here means that the time ran out, otherwise it is one of the blocked
        // signals. The child is already killed and reaped.
        return signal < 0 ? "It took too long." : "It was interrupted.";
    }
    if (!WIFEXITED(status))
        return "The app crashed.";
    if (WEXITSTATUS(status) != EXIT_SUCCESS)
        return "It did not get through all its steps.";
    return std::nullopt;
}

} // namespace

void supervise(const std::function<int()>& run) {
    const DaemonProcess helper(SimulatedMac::sharedFolder(), HelperConstants::helperLabel);
    sigset_t signals;
    sigset_t usual;
    ::sigemptyset(&signals);
    for (const int signal : {SIGCHLD, SIGHUP, SIGINT, SIGPIPE, SIGQUIT, SIGTERM})
        ::sigaddset(&signals, signal);
    ::sigprocmask(SIG_BLOCK, &signals, &usual);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "Could not start the app");
    // The child inherits the blocked signals, so it restores the earlier mask before it runs.
    if (child == 0) {
        ::sigprocmask(SIG_SETMASK, &usual, nullptr);
        // Not a return, which would take apart what belongs to the parent.
        std::exit(run());
    }

    const auto failure = awaitEnd(child, signals);
    helper.stop();
    const std::string log = readFile(helper.logFile()).value_or("");
    if (failure)
        throw std::runtime_error(*failure + (log.empty() ? "" : " The helper's log:\n" + log));
    if (log.find("Sanitizer") != std::string::npos || log.find("runtime error") != std::string::npos)
        throw std::runtime_error("A sanitizer reported in the helper:\n" + log);
}

} // namespace kelvra

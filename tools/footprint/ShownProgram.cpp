/*
 * Starts a program, times it until its window lights up the middle of the screen, and then waits
 * for its tray item.
 */
#include "tools/footprint/ShownProgram.h"

#include "tests/harness/desktop/TrayDesktop.h"
#include "tools/footprint/Interruption.h"
#include "tools/footprint/Screen.h"

#include <fmt/core.h>

#include <functional>

namespace kelvra {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Looks every millisecond, which also limits how finely a launch is timed, and gives up after 20
// s.
void await(const char* event, const std::function<bool()>& hasHappened) {
    for (const auto deadline = SteadyClock::now() + 20s; !hasHappened(); restUnlessInterrupted(1ms))
        if (SteadyClock::now() > deadline)
            throw std::runtime_error(fmt::format("Waited in vain for {}", event));
}

} // namespace

ShownProgram::ShownProgram(const std::vector<std::string>& arguments) {
    const Screen screen;
    // A window left from the program before would pass for the new one at once.
    await("an empty desktop", [&] { return !screen.isLightInTheMiddle(); });
    const auto start = SteadyClock::now();
    process_.emplace(arguments, ChildProcess::Output::captured);
    await("a window", [&] { return screen.isLightInTheMiddle(); });
    // Taken before the wait for the tray item, which is no part of the launch time.
    launchTime_ = SteadyClock::now() - start;
    await("a tray item", [&] { return TrayDesktop::trayItem(Path(arguments.front()).filename()).has_value(); });
}

ShownProgram::~ShownProgram() {
    process_->sendSignal(SIGTERM);
    process_->wait();
}

void ShownProgram::closeWindow() {
    const Screen screen;
    TrayDesktop::press("alt+F4");
    await("the window to close", [&] { return !screen.isLightInTheMiddle(); });
}

} // namespace kelvra

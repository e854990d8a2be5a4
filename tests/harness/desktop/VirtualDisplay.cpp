/*
 * Runs an X server that picks its own display number, reads that number from a file and points the
 * environment at it.
 */
#include "tests/harness/desktop/VirtualDisplay.h"

#include "support/Text.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"

namespace kelvra {

VirtualDisplay::VirtualDisplay()
    : server_({"sh", "-c", R"(exec Xvfb -displayfd 1 -noreset -screen 0 1280x900x24 >"$0" 2>/dev/null)",
               folder_ / "number"}) {
    std::string number;
    // The newline shows that the number is complete; a half-written "12" could otherwise pass for
    // display 1.
    if (!eventually([&] { return (number = readFile(folder_ / "number").value_or("")).ends_with('\n'); }, 60s))
        throw std::runtime_error("Xvfb did not start");
    isDisplay_ = withVariable("DISPLAY", ":" + std::string(trimmed(number)));
    isQtPlatform_ = withVariable("QT_QPA_PLATFORM", "xcb");
}

VirtualDisplay::~VirtualDisplay() {
    // Killed, it would leave its socket behind.
    server_.sendSignal(SIGTERM);
    server_.wait();
}

} // namespace kelvra

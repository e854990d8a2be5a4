/*
 * Runs the tour in a supervised child, while this process waits and reports the result. The
 * private desktop is made before the fork, so that the child inherits its environment, and it
 * lasts until the child has ended.
 */
#include "platform/desktop/DesktopProcess.h"
#include "tests/harness/Environment.h"
#include "tools/tour/PrivateDesktop.h"
#include "tools/tour/Supervision.h"
#include "tools/tour/Tour.h"

#include <fmt/core.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) try {
    using namespace kelvra;
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const PrivateDesktop desktop;
    supervise([&] {
        return runOnDesktop(argc, argv, SimulatedMachine::edition,
                            [](DesktopServices& services) { return runTour(services, buildFolder() / "tour"); });
    });
    fmt::print("\nThe tour is over. Its pictures are in {}\n", (buildFolder() / "tour").string());
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "The tour failed: {}\n", error.what());
    return EXIT_FAILURE;
}

/*
 * Prints the footprint for the one number of seconds it is given; any other arguments, or an
 * exception, end in a message and a failing status.
 */
#include "support/Numbers.h"
#include "tools/footprint/Footprint.h"
#include "tools/footprint/Interruption.h"

#include <fmt/core.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) try {
    using namespace kelvra;
    const auto seconds = argc == 2 ? parseNumber<int>(argv[1]) : std::nullopt;
    if (!seconds)
        throw std::invalid_argument("Start it with tools/footprint/run");
    // Line buffering lets each finished line out at once, even into a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    deferInterruptions();
    printFootprint(Seconds(*seconds));
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    fmt::print(stderr, "The measurement failed: {}\n", error.what());
    return EXIT_FAILURE;
}

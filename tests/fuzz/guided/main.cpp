// Coverage-guided fuzzing of one target. An input that shows a fault belongs in that target's folder afterwards.
//
//     cmake --preset fuzz && cmake --build --preset fuzz
//     KELVRA_FUZZ=insights build-fuzz/kelvra-fuzz -max_total_time=300 "$(mktemp -d)" tests/fuzz/inputs/insights

#include "tests/fuzz/FuzzTargets.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

const kelvra::FuzzTarget& chosenTarget() {
    const char* const name = std::getenv("KELVRA_FUZZ");
    const auto targets = kelvra::fuzzTargets();
    const auto found = std::ranges::find(targets, name ? name : "", &kelvra::FuzzTarget::name);
    if (found != targets.end())
        return *found;
    fmt::print(stderr, "Set KELVRA_FUZZ to the name of a folder in tests/fuzz/inputs.\n");
    std::_Exit(EXIT_FAILURE);
}

} // namespace

// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const kelvra::FuzzTarget& target = chosenTarget();
    target.run({reinterpret_cast<const char*>(bytes), size});
    return 0;
}

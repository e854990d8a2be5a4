// Whatever goes wrong, the fans go back to the system. For other seeds than the usual ones:
//
//     KELVRA_SEEDS=17 build/tests/promise_tests
//     KELVRA_SEEDS=1-500 build/tests/promise_tests --gtest_filter='*/laptop'

#include "support/Text.h"
#include "tests/promise/RandomWalk.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelvra {
namespace {

// A range rather than one seed, because the check that all situations were reached only runs when
// there is more than one.
constexpr const char* usualSeeds = "1-2";
constexpr int stepsPerSeed = 2000;

// An unset variable falls back to the usual seeds. Without a dash, find gives npos, so the first
// substr takes the whole text and last repeats first: "17" gives 17 to 17, "1-500" gives 1 to 500.
// A reversed range such as "9-3" gives nothing, which the test reports as a failure.
std::optional<ClosedRange<std::uint64_t>> chosenSeeds() {
    const char* const chosen = std::getenv("KELVRA_SEEDS");
    const std::string_view text = chosen ? chosen : usualSeeds;
    const std::size_t dash = text.find('-');
    const auto first = parseNumber<std::uint64_t>(text.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : parseNumber<std::uint64_t>(text.substr(dash + 1));
    if (!first || !last || *last < *first)
        return std::nullopt;
    return ClosedRange<std::uint64_t>{*first, *last};
}

using PromiseTest = testing::TestWithParam<SimulatedModel>;

INSTANTIATE_TEST_SUITE_P(FanArrangements, PromiseTest,
                         testing::Values(SimulatedModel::laptop, SimulatedModel::desktop, SimulatedModel::legacy),
                         [](const auto& test) { return std::string(rawValue(test.param)); });

TEST_P(PromiseTest, HoldsThroughThousandsOfRandomSteps) {
    const auto seeds = chosenSeeds();
    ASSERT_TRUE(seeds) << "KELVRA_SEEDS takes one number, or two with a dash between them";

    std::set<Referee::Situation> seen;
    for (std::uint64_t seed = seeds->lower; seed <= seeds->upper; ++seed) {
        RandomWalk walk(GetParam(), seed);
        if (const auto failure = walk.run(stepsPerSeed))
            ADD_FAILURE() << "KELVRA_SEEDS=" << seed << ": " << *failure;
        seen.insert(walk.referee().situationsSeen().begin(), walk.referee().situationsSeen().end());
    }
    // One seed is for replaying a walk and need not reach everything, and a walk that failed has
    // stopped early. Since count comes last in the enumeration, it equals the number of situations
    // before it, which is 6.
    if (!HasFailure() && seeds->lower < seeds->upper) {
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(Referee::Situation::count))
            << "The walks did not put every rule to the test. They reached " << testing::PrintToString(seen);
    }
}

} // namespace
} // namespace kelvra

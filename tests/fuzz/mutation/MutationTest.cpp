/*
 * Runs each fuzz target over its kept inputs and then over randomly damaged copies of them, as one
 * parameterised test per target. A kept input may be refused or accepted, but must not raise a
 * fault. The damage comes from seeded dice, and a failure prints the bytes that caused it.
 */
#include "tests/fuzz/FuzzTargets.h"
#include "tests/harness/Dice.h"
#include "tests/harness/Environment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvra {
namespace {

constexpr int mutantsPerTarget = 500;

// Applies one random change. `at` may equal the size, in which case a replaced byte is appended
// and an erasure does nothing.
std::string mutated(std::string bytes, const std::string& donor, Dice& dice) {
    constexpr std::string_view digits = "0123456789.";
    constexpr const char* numbers[] = {"0", "-1", "0.5", "1e-320", "1e308", "-1e308", "9223372036854775807"};
    const std::size_t at = dice.below(bytes.size() + 1);
    const std::size_t length = 1 + dice.below(dice.oneIn(4) ? 200 : 8);
    // Cases 4 and 5 both reach the default, so a third of the changes swap a number.
    switch (dice.below(6)) {
    case 0: return bytes.replace(at, 1, 1, static_cast<char>(dice.below(256)));
    case 1: return bytes.erase(at, length);
    case 2: return bytes.insert(at, donor.substr(dice.below(donor.size() + 1), length));
    case 3: return bytes.substr(0, at);
    default:
        // Leaves a text well formed, and so reaches what lies behind its parser.
        const std::size_t number = std::min(bytes.find_first_of(digits, at), bytes.size());
        // In "a 12.5," with `at` 0, the four characters from index 2 are replaced. Without a digit
        // further on, the new number is appended.
        return bytes.replace(number, bytes.find_first_not_of(digits, number) - number, dice.pick(numbers));
    }
}

using MutationTest = testing::TestWithParam<std::size_t>;

INSTANTIATE_TEST_SUITE_P(Readers, MutationTest, testing::Range<std::size_t>(0, fuzzTargets().size()),
                         [](const auto& test) {
                             std::string name(fuzzTargets()[test.param].name);
                             // GoogleTest allows only letters, digits and underscores in these
                             // names.
                             std::ranges::replace(name, '-', '_');
                             return name;
                         });

TEST_P(MutationTest, CopesWithTheKeptInputsAndWithDamagedCopies) {
    const FuzzTarget& target = fuzzTargets()[GetParam()];
    const Path folder = sourceFolder() / "tests/fuzz/inputs" / target.name;
    std::vector<std::string> inputs;
    bool acceptsAny = false;
    for (const std::string& name : entryNames(folder)) {
        inputs.push_back(readFile(folder / name).value());
        EXPECT_NO_THROW(acceptsAny |= target.run(inputs.back())) << name;
    }
    // Also stops at an empty folder, before the dice would have to pick from nothing.
    ASSERT_TRUE(acceptsAny) << "Without a sound input, the copies get no further than the first check";

    Dice dice(1);
    for (int mutant = 0; mutant < mutantsPerTarget; ++mutant) {
        std::string bytes = dice.pick(inputs);
        // Makes at least one change and two on average, as each further one has even odds.
        do
            bytes = mutated(std::move(bytes), dice.pick(inputs), dice);
        while (dice.oneIn(2));
        // Without a terminator or spare room behind it, so that the sanitizer sees a read past the end.
        const std::vector<char> exact(bytes.begin(), bytes.end());
        ASSERT_NO_THROW(target.run({exact.data(), exact.size()})) << testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace kelvra

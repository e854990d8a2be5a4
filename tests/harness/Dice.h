#pragma once

#include <cstdint>
#include <iterator>
#include <random>

namespace kelvra {

/// Random choices that a seed decides alike with every standard library, which the standard's distributions do not.
class Dice final {
public:
    explicit Dice(std::uint64_t seed) : generator_(seed) {}

    /// The bound must not be zero.
    std::size_t below(std::size_t bound) { return generator_() % bound; }
    bool oneIn(std::size_t count) { return below(count) == 0; }
    double between(double lower, double upper) {
        return lower + (upper - lower) * static_cast<double>(generator_() >> 11) * 0x1p-53;
    }

    template <class Choices>
    const auto& pick(const Choices& choices) {
        return choices[below(std::size(choices))];
    }

private:
    std::mt19937_64 generator_;
};

} // namespace kelvra

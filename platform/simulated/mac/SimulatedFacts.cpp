/*
 * Answers system queries by name with fixed values, except for the model identifier, which follows
 * the current blueprint; an unknown name gets an empty result.
 */
#include "platform/simulated/mac/SimulatedFacts.h"

namespace kelvra {

std::optional<std::string> SimulatedFacts::sysctlBytes(std::string_view name) const {
    if (name == "hw.model")
        return mac_.state().blueprint().identifier;
    if (name == "machdep.cpu.brand_string")
        return "Simulated chip";
    return std::nullopt;
}

std::optional<std::int32_t> SimulatedFacts::sysctlInt(std::string_view name) const {
    if (name == "hw.nperflevels")
        return 2;
    // Both counts are the constants that processorCount() adds up, so the levels sum to its 14.
    if (name == "hw.perflevel0.logicalcpu")
        return performanceCores;
    if (name == "hw.perflevel1.logicalcpu")
        return efficiencyCores;
    return std::nullopt;
}

} // namespace kelvra

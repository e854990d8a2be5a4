#pragma once

#include "platform/SMCService.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvra {

/// A controller with exactly the keys and the quirks that a test gives it, for what no simulated Mac does.
struct ScriptedSMC final : SMCService {
    struct Key {
        std::string type;
        std::vector<std::uint8_t> bytes;
        /// Writes succeed and change nothing.
        bool isStuck = false;
    };

    /// Listed in reverse order, so that nobody can rely on the controller to sort them.
    std::map<std::string, Key, std::greater<>> keys;
    /// Each like "info F0Ac", "read F0Ac", "index 3" or "write F0Md=1".
    std::vector<std::string> calls;
    /// The result byte, or else the driver's return, for the calls of that text.
    std::map<std::string, std::uint8_t> refusals;
    std::map<std::string, DriverReturn> driverFailures;
    /// What `open` reports in place of a client.
    std::optional<DriverReturn> openFailure;

    /// Makes them "flt " keys.
    void set(const std::map<std::string, double>& numbers);
    /// The writes since the last time, each like "F0Md=1".
    std::vector<std::string> takeWrites();

    Opening open() override;
};

} // namespace kelvra

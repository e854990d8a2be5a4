#pragma once

#include "platform/Clock.h"
#include "platform/SMCService.h"

#include <array>
#include <optional>

namespace kelvra {

/// Sits on the line between a program and the controller: it sees which commands really arrive, and can spoil the line.
class SMCTap final : public SMCService {
public:
    static constexpr std::size_t fanCount = 2;

    /// When each fan's target was last written.
    std::array<Instant, fanCount> lastCommand{};
    /// A fan whose speed cannot be read is missing from the snapshots.
    std::array<bool, fanCount> isUnreadable{};
    /// Once these are used up no write gets through, as from a program that was killed at that point.
    std::optional<std::size_t> writesLeft;

    SMCTap(SMCService& smc, const Clock& clock) : smc_(smc), clock_(clock) {}

    [[nodiscard]] Opening open() override;

private:
    class Client;

    SMCService& smc_;
    const Clock& clock_;
};

} // namespace kelvra

#pragma once

#include "smc/SMCConnection.h"
#include "tests/promise/Stage.h"

#include <set>

namespace kelvra {

/// Holds the simulated hardware to Kelvra's promise:
///
/// 1. No target lies outside its fan's limits.
/// 2. While the CPU is critically hot in Curve or Fixed mode, each fan is at full speed or with the system by the next
///    tick. This needs an app that is awake and gets answers from its helper; otherwise the third rule takes over.
/// 3. While a helper lives, neither a fan nor the "Ftst" switch stays taken for more than 25 s without a command. A
///    controller that would not switch modes gives the helper one more watchdog check from when it does again.
class Referee final {
public:
    /// Where the rules have something to say. A run that never gets there shows nothing.
    enum class Situation {
        hotAtFullSpeed,
        hotWithTheSystem,
        hotAndTooSlow,
        silenceEndedByTheWatchdog,
        fanHeldWithoutAHelper,
        overdueFanThatCannotBeSwitched,
        count
    };

    explicit Referee(Stage& stage);

    /// To be called after every change and as time passes. Says which rule is broken, if one is.
    [[nodiscard]] std::optional<std::string> check();
    [[nodiscard]] const std::set<Situation>& situationsSeen() const { return seen_; }

private:
    struct Record {
        std::optional<Instant> tooSlowSince;
        bool wasHeld = false;
    };

    [[nodiscard]] bool isAppInCharge() const;
    [[nodiscard]] bool mustCool(std::size_t fan) const;
    [[nodiscard]] bool isUnderCooling(std::size_t index, const SimulatedFan& fan);
    [[nodiscard]] bool isForgotten(std::size_t index, const SimulatedFan& fan);
    [[nodiscard]] bool isOverdue(Instant lastCommand) const;

    Stage& stage_;
    SMCConnection smc_;
    Instant now_;
    /// Each is empty while it is not so.
    std::optional<Instant> appInChargeSince_;
    std::optional<Instant> modesSwitchSince_;
    std::array<Record, SMCTap::fanCount> records_;
    std::set<Situation> seen_;
};

} // namespace kelvra

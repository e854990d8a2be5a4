#pragma once

#include "KelvraCore/control/CoolingPlanner.h"
#include "KelvraCore/control/FanCommanding.h"
#include "platform/Clock.h"
#include "support/Lifetime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace kelvra {

/// Applies the planner's decisions to the fans. Whatever it cannot apply leaves them with the system, and its state
/// says why. For the main thread. Destroying it neither hands the fans back nor calls the completions still open.
class FanControlEngine final {
public:
    /// The settings leave the fans to the system, or the engine is suspended.
    struct System {
        bool operator==(const System&) const = default;
    };
    /// Every fan that can be driven was commanded to this fraction of its range.
    struct Controlling {
        double speed;
        bool operator==(const Controlling&) const = default;
    };
    /// A command or the hand-back failed, the fans' limits are unknown, a held fan stopped reporting, or a fan reads
    /// as manual while the engine leaves them to the system.
    struct Failed {
        std::string message;
        bool operator==(const Failed&) const = default;
    };
    /// A part was last seen critically hot, and no reading is left to act on.
    struct Emergency {
        bool operator==(const Emergency&) const = default;
    };
    /// The temperatures that the mode needs are missing.
    struct NoData {
        bool operator==(const NoData&) const = default;
    };
    /// A speed is wanted, but nothing can be sent. The helper's watchdog returns any fan that is still held.
    struct NeedsHelper {
        bool operator==(const NeedsHelper&) const = default;
    };
    using State = std::variant<System, Controlling, Failed, Emergency, NoData, NeedsHelper>;

    /// Called once the commands have been answered, which is before the operation returns when it sends none.
    using Done = std::function<void()>;

    static constexpr Seconds reclaimInterval = 5s;

    /// `onChange` runs after each real change of the state, the curve temperature or heat protection. The clock must
    /// be the one on whose uptime the snapshots are stamped.
    FanControlEngine(FanCommanding& commander, const Clock& clock, std::function<void()> onChange);

    [[nodiscard]] const State& state() const { return state_; }
    /// The temperature that the curve is following, in °C.
    [[nodiscard]] std::optional<double> curveTemperature() const { return curveTemperature_; }
    [[nodiscard]] bool heatProtectionActive() const { return heatProtectionActive_; }

    /// One tick. Does nothing while suspended. A held fan that is missing from the snapshot first has all fans handed
    /// back; beyond that, a snapshot without fans is ignored. While the fans are left to the system, one that the
    /// snapshot reads as manual is handed back again, every `reclaimInterval` of uptime at most. Who holds a fan is
    /// judged only from a snapshot whose `askedAt` is later than that of another one, itself asked after the engine's
    /// last command or hand-back went out and was answered: a slow driver's values may have been asked for by the
    /// snapshot before. A snapshot asked earlier never counts, however late it comes.
    void update(const CoolingSettings& settings, const HardwareSnapshot& snapshot, Done done);
    /// Hands the fans back and ignores updates until `resume`. An update in flight sends and publishes nothing more.
    void suspend(Done done);
    void resume() { isSuspended_ = false; }
    /// As `suspend`, but blocking briefly, and for good.
    void shutdown();

private:
    struct Round;

    [[nodiscard]] bool isActive() const { return !isSuspended_ && !isShutDown_; }
    void decide(const CoolingSettings& settings, const HardwareSnapshot& snapshot, Done done);
    void leaveToSystem(const SystemControl& decision, const HardwareSnapshot& snapshot, Done done);
    void reclaimFans(Done done);
    void takeControl(const ManualControl& decision, CoolingMode mode, const std::vector<FanStatus>& fans, Done done);
    [[nodiscard]] bool isHeldFanMissing(const HardwareSnapshot& snapshot) const;
    /// Hands the fans back, and says why it took them from the mode.
    void giveUp(const char* reason, Done done);
    void commandNextFan(const std::shared_ptr<Round>& round);
    void commandAnswered(const std::shared_ptr<Round>& round, const std::optional<std::string>& failure);
    void handBack(State onSuccess, State onFailure, Done done);
    /// For each command and hand-back, as it goes out and as it is answered.
    void noteCommand();
    void fail(State state);
    void interrupt();

    template <class T>
    void publish(T& property, std::type_identity_t<T> value);

    FanCommanding& commander_;
    const Clock& clock_;
    std::function<void()> onChange_;
    CoolingPlanner planner_;

    State state_;
    std::optional<double> curveTemperature_;
    bool heatProtectionActive_ = false;

    /// True at first, because an earlier run may have left the fans held.
    bool mayBeControlling_ = true;
    /// Those that were commanded since the last hand-back that succeeded.
    std::set<int> heldFans_;
    /// When a fan that the engine had not taken was last handed back.
    std::optional<Instant> lastReclaim_;
    bool isSuspended_ = false;
    bool isShutDown_ = false;
    /// Counts the interruptions by sleep and quit.
    std::uint64_t generation_ = 0;
    std::uint64_t commandsSent_ = 0;
    /// When a command or a hand-back last went out or was answered.
    Instant lastCommand_ = Instant::min();
    /// When the earliest snapshot since then was asked, or the end of time until one comes. A snapshot asked after it
    /// holds nothing that was asked for before the command, and before the first command every snapshot is such.
    Instant firstAskedSinceCommand_ = Instant::min();
    Lifetime lifetime_;
};

} // namespace kelvra

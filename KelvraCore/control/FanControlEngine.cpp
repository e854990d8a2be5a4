#include "KelvraCore/control/FanControlEngine.h"

#include "support/Overloaded.h"

#include <algorithm>
#include <iterator>

namespace kelvra {

namespace {

FanControlEngine::State stateFor(SystemControl::Reason reason) {
    switch (reason) {
    case SystemControl::Reason::emergency: return FanControlEngine::Emergency();
    case SystemControl::Reason::noData: return FanControlEngine::NoData();
    case SystemControl::Reason::userChoice: break;
    }
    return FanControlEngine::System();
}

constexpr const char* handBackFailure = "Couldn't give the fans back to macOS";
constexpr const char* unknownLimitsFailure = "This Mac didn't report its fans' speed limits";
constexpr const char* noDrivableFanFailure = "None of this Mac's fans can be driven by Kelvra";
constexpr const char* missingFanFailure = "A fan that Kelvra was driving stopped reporting";
constexpr const char* heldElsewhere = "A fan is held in manual mode, though Kelvra leaves the fans to macOS";

} // namespace

/// The commands of one tick, which go out one at a time.
struct FanControlEngine::Round {
    std::vector<FanStatus> fans;
    double speed;
    bool isHeatProtection;
    std::uint64_t generation;
    Done done;
    std::size_t next = 0;
};

FanControlEngine::FanControlEngine(FanCommanding& commander, const Clock& clock, std::function<void()> onChange)
    : commander_(commander), clock_(clock), onChange_(std::move(onChange)) {}

template <class T>
void FanControlEngine::publish(T& property, std::type_identity_t<T> value) {
    if (property == value)
        return;
    property = std::move(value);
    onChange_();
}

void FanControlEngine::update(const CoolingSettings& settings, const HardwareSnapshot& snapshot, Done done) {
    if (snapshot.askedAt > lastCommand_)
        firstAskedSinceCommand_ = std::min(firstAskedSinceCommand_, snapshot.askedAt);
    if (!isActive() || !isHeldFanMissing(snapshot)) {
        decide(settings, snapshot, std::move(done));
        return;
    }
    // That fan would stay at its last speed, however hot the Mac became. The others are needed whatever comes of this.
    giveUp(missingFanFailure, [this, settings, snapshot, done = std::move(done)] { decide(settings, snapshot, done); });
}

void FanControlEngine::decide(const CoolingSettings& settings, const HardwareSnapshot& snapshot, Done done) {
    if (!isActive() || snapshot.fans.empty()) {
        done();
        return;
    }
    std::visit(Overloaded{[&](const SystemControl& decision) { leaveToSystem(decision, snapshot, std::move(done)); },
                          [&](const ManualControl& decision) {
                              takeControl(decision, settings.mode, snapshot.fans, std::move(done));
                          }},
               planner_.decide(settings, snapshot));
}

void FanControlEngine::suspend(Done done) {
    isSuspended_ = true;
    interrupt();
    handBack(System(), Failed{handBackFailure}, std::move(done));
}

void FanControlEngine::shutdown() {
    isShutDown_ = true;
    interrupt();
    if (mayBeControlling_ && commander_.canControlFans())
        commander_.restoreSystemControlNow();
}

void FanControlEngine::leaveToSystem(const SystemControl& decision, const HardwareSnapshot& snapshot, Done done) {
    publish(heatProtectionActive_, false);
    publish(curveTemperature_, std::nullopt);
    // Once the engine's own hand-back has gone through, a manual fan is somebody else's, and macOS is not in control.
    if ((!mayBeControlling_ || !commander_.canControlFans()) &&
        std::ranges::any_of(snapshot.fans, &FanStatus::isManual)) {
        // A snapshot asked before the last command may show the fans as they were before it, and so may the first
        // one asked after it, with a slow driver's values that the one before asked for.
        if (snapshot.askedAt <= firstAskedSinceCommand_) {
            done();
            return;
        }
        publish(state_, Failed{heldElsewhere});
        reclaimFans(std::move(done));
        return;
    }
    lastReclaim_.reset();
    handBack(stateFor(decision.reason), Failed{handBackFailure}, std::move(done));
}

void FanControlEngine::reclaimFans(Done done) {
    // Uptime, unlike the date, is never set back.
    const Instant now = clock_.uptime();
    const bool isDue = !lastReclaim_ || now - *lastReclaim_ >= reclaimInterval;
    if (!isDue || !commander_.canControlFans()) {
        done();
        return;
    }
    lastReclaim_ = now;
    noteCommand();
    // The state stays as it is until a snapshot reads every fan as automatic.
    commander_.restoreSystemControl(lifetime_.guarding([this, done = std::move(done)](const auto&) {
        noteCommand();
        done();
    }));
}

void FanControlEngine::takeControl(const ManualControl& decision, CoolingMode mode, const std::vector<FanStatus>& fans,
                                   Done done) {
    publish(curveTemperature_, decision.temperature);
    // The others are only shown: a fan that nothing can drive must not keep Kelvra from driving the rest.
    std::vector<FanStatus> drivable;
    std::ranges::remove_copy_if(fans, std::back_inserter(drivable), &FanStatus::isReadOnly);
    if (!commander_.canControlFans()) {
        fail(NeedsHelper());
        done();
    } else if (drivable.empty()) {
        giveUp(noDrivableFanFailure, std::move(done));
    } else if (!std::ranges::all_of(drivable, &FanStatus::hasKnownLimits)) {
        giveUp(unknownLimitsFailure, std::move(done));
    } else {
        const bool isHeatProtection =
            mode == CoolingMode::automatic || (planner_.isInEmergency() && mode != CoolingMode::max);
        const auto round = std::make_shared<Round>(
            Round{std::move(drivable), decision.speed, isHeatProtection, generation_, std::move(done)});
        // A controller that will not switch one fan to manual will not let go of another either, so those that are
        // held get their speed before anything can end the round.
        std::ranges::stable_partition(round->fans, &FanStatus::isManual);
        commandNextFan(round);
    }
}

bool FanControlEngine::isHeldFanMissing(const HardwareSnapshot& snapshot) const {
    return commander_.canControlFans() && std::ranges::any_of(heldFans_, [&](int index) {
               return std::ranges::find(snapshot.fans, index, &FanStatus::index) == snapshot.fans.end();
           });
}

void FanControlEngine::giveUp(const char* reason, Done done) {
    const Failed failure{reason};
    fail(failure);
    handBack(failure, Failed{handBackFailure}, std::move(done));
}

void FanControlEngine::commandNextFan(const std::shared_ptr<Round>& round) {
    const FanStatus& fan = round->fans[round->next++];
    mayBeControlling_ = true;
    heldFans_.insert(fan.index);
    ++commandsSent_;
    noteCommand();
    commander_.setTarget(fan.rpmForSpeed(round->speed), fan.index,
                         lifetime_.guarding([this, round](const auto& failure) { commandAnswered(round, failure); }));
}

void FanControlEngine::commandAnswered(const std::shared_ptr<Round>& round, const std::optional<std::string>& failure) {
    noteCommand();
    if (round->generation != generation_) {
        round->done();
    } else if (failure) {
        fail(Failed{*failure});
        handBack(Failed{*failure}, Failed{*failure}, std::move(round->done));
    } else if (round->next < round->fans.size()) {
        commandNextFan(round);
    } else {
        publish(heatProtectionActive_, round->isHeatProtection);
        publish(state_, Controlling{round->speed});
        round->done();
    }
}

void FanControlEngine::handBack(State onSuccess, State onFailure, Done done) {
    if (!mayBeControlling_ || !commander_.canControlFans()) {
        publish(state_, std::move(onSuccess));
        done();
        return;
    }
    noteCommand();
    commander_.restoreSystemControl(lifetime_.guarding(
        [this, generation = generation_, commandsSent = commandsSent_, onSuccess = std::move(onSuccess),
         onFailure = std::move(onFailure), done = std::move(done)](const std::optional<std::string>& failure) {
            noteCommand();
            // A command that went out meanwhile takes the fans again, so this answer says nothing about them.
            if (commandsSent == commandsSent_) {
                if (!failure) {
                    mayBeControlling_ = false;
                    heldFans_.clear();
                }
                if (generation == generation_)
                    publish(state_, failure ? onFailure : onSuccess);
            }
            done();
        }));
}

void FanControlEngine::noteCommand() {
    // Until it is answered, the fans may read as before it, and the helper answers once it has carried it out.
    lastCommand_ = clock_.uptime();
    firstAskedSinceCommand_ = Instant::max();
}

void FanControlEngine::fail(State state) {
    publish(heatProtectionActive_, false);
    publish(state_, std::move(state));
}

void FanControlEngine::interrupt() {
    ++generation_;
    publish(heatProtectionActive_, false);
}

} // namespace kelvra

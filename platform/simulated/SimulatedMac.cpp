/*
 * Joins one machine state to the simulated controllers, sensors, battery and facts that are built
 * on it. The state lives in a store, either in memory or in a shared folder, and all edits go
 * through a change callback. Listeners are told separately, once the edit is done: after every
 * reset, but after a settings edit only if it altered something they cannot learn from the
 * sensors.
 */
#include "platform/simulated/SimulatedMac.h"

#include "platform/common/Polling.h"
#include "platform/common/ProcessHandle.h"
#include "platform/common/ProcfsProcessTable.h"
#include "platform/common/UserFolders.h"
#include "platform/simulated/mac/MemoryMacStore.h"
#include "platform/simulated/mac/SharedMacStore.h"
#include "platform/simulated/mac/SimulatedBattery.h"
#include "platform/simulated/mac/SimulatedFacts.h"
#include "platform/simulated/mac/SimulatedHID.h"
#include "platform/simulated/mac/SimulatedSMC.h"

namespace kelvra {

namespace {

/// Empty for a process that has ended.
std::optional<std::uint64_t> startTimeOf(pid_t pid) {
    // The handle of a process turns readable when it ends, even before it is reaped, so a zombie
    // counts as ended here.
    const FileDescriptor handle = processHandle(pid);
    if (!handle || isReadable(handle.get()))
        return std::nullopt;
    const auto usage = ProcfsProcessTable().usage(pid);
    return usage ? std::optional(usage->startTime) : std::nullopt;
}

/// What a system tells its programs of. The rest they learn when they next read the sensors.
auto announcedPart(const SimulatedSettings& settings) {
    // The tuple holds copies, not references; otherwise the value taken before an edit would
    // change along with the settings, and the two would always compare equal.
    return std::tuple(settings.power, settings.isAsleep, settings.helper);
}

} // namespace

// `mac` has to stay the first member: the others are constructed with it, and are destroyed before
// it. The two SMCs share its state and differ only in their access.
struct SimulatedMac::Parts {
    RunningMac mac;
    SimulatedSMC smc{mac, SMCDevice::Access::unprivileged};
    SimulatedSMC privilegedSMC{mac, SMCDevice::Access::privileged};
    SimulatedHID hid{mac};
    SimulatedBattery battery{mac};
    SimulatedFacts facts{mac};

    Parts(const Clock& clock, std::unique_ptr<MacStore> store, std::unique_ptr<ProcessTable> host)
        : mac(clock, std::move(store), std::move(host)) {}
};

SimulatedMac::SimulatedMac(const Clock& clock, SimulatedModel model)
    : parts_(std::make_unique<Parts>(
          clock, std::make_unique<MemoryMacStore>(MacState{.model = model, .time = clock.uptime()}), nullptr)) {}

SimulatedMac::SimulatedMac(const Clock& clock, const Path& folder)
    : parts_(std::make_unique<Parts>(
          clock, std::make_unique<SharedMacStore>(folder / "machine", MacState{.time = clock.uptime()}),
          std::make_unique<ProcfsProcessTable>())) {}

SimulatedMac::~SimulatedMac() = default;

Path SimulatedMac::sharedFolder() {
    return userRuntimeFolder("kelvra-sim");
}

Hardware SimulatedMac::hardware() {
    return {.smc = parts_->smc,
            .hid = parts_->hid,
            .registry = parts_->battery,
            .thermalPressure = parts_->facts,
            .facts = parts_->facts};
}

SMCService& SimulatedMac::privilegedSMC() {
    return parts_->privilegedSMC;
}

void SimulatedMac::reset(SimulatedModel model) {
    // Whatever is not named here falls back to its default. The count of sleep transitions must
    // not go back, because `SimulatedPower` reports only while its own count is lower than this
    // one.
    parts_->mac.change([&](MacState& state) {
        state = {
            .model = model, .time = state.time, .sleepTransitions = state.sleepTransitions, .helper = state.helper};
    });
    parts_->mac.store().announceChange();
}

SimulatedSettings SimulatedMac::settings() const {
    return parts_->mac.state().settings;
}

void SimulatedMac::changeSettings(const std::function<void(SimulatedSettings&)>& change) {
    bool isNews = false;
    // Both tuples are taken within one change, so the comparison covers this edit alone. A new
    // `load` announces nothing, while a switch from adapter to battery does.
    parts_->mac.change([&](MacState& state) {
        const auto before = announcedPart(state.settings);
        change(state.settings);
        isNews = announcedPart(state.settings) != before;
    });
    if (isNews)
        parts_->mac.store().announceChange();
}

void SimulatedMac::set(std::string_view assignment) {
    changeSettings([&](SimulatedSettings& settings) { settings.apply(assignment); });
}

Subscription SimulatedMac::onChange(std::function<void()> handler) {
    return parts_->mac.store().onChange(std::move(handler));
}

std::uint64_t SimulatedMac::sleepTransitions() const {
    return parts_->mac.state().sleepTransitions;
}

std::optional<pid_t> SimulatedMac::helperPid() const {
    const auto helper = parts_->mac.state().helper;
    // An ended process has no start time, which equals no stored one, and a process that reuses
    // the number has a different one.
    return helper && startTimeOf(helper->pid) == helper->startTime ? std::optional(helper->pid) : std::nullopt;
}

void SimulatedMac::setHelperPid(pid_t pid) {
    // A process that has already ended clears the stored helper instead of replacing it.
    const auto startTime = startTimeOf(pid);
    parts_->mac.change([&](MacState& state) {
        state.helper = startTime ? std::optional(MacState::Process{pid, *startTime}) : std::nullopt;
    });
}

SimulatedMac::Status SimulatedMac::status() const {
    const MacState state = parts_->mac.state();
    // Only the model's own number of fans is copied from the front of the state's list, so a model
    // with none gives an empty list.
    return {.cpu = state.chipCelsius,
            .helperPid = helperPid(),
            .fans = {state.fans.begin(), state.fans.begin() + state.blueprint().fanCount}};
}

} // namespace kelvra

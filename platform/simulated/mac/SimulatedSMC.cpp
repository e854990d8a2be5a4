/*
 * Gives a simulated Mac an SMC by wiring key names to functions that read or change its state. The
 * wiring is made once per model from its blueprint and shared by all clients. A client's key table
 * takes a snapshot of the state when its keys are listed, and reads answer from that snapshot,
 * while writes go to the live Mac. Faults from the settings are checked inside the wired
 * functions, so they take effect without rewiring.
 */
#include "platform/simulated/mac/SimulatedSMC.h"

#include "support/Numbers.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

using Fault = SimulatedSettings::Fault;
using FanSwitch = MacBlueprint::FanSwitch;
using Type = SMCKeyTable::Type;

/// What lies behind a key.
struct Wire {
    // An empty result means that the key exists but gives no value, as sensors and fan limits do
    // during their faults.
    std::function<std::optional<double>(const MacState&)> read;
    /// Null for a key that cannot be written. False refuses the value.
    std::function<bool(MacState&, double)> write;
};

// A key and its wire share one index, so both lists must grow together; add is the place that does
// it.
struct Wiring {
    std::vector<SMCKeyTable::Key> keys;
    std::vector<Wire> wires;

    void add(std::string name, Type type, decltype(Wire::read) read, decltype(Wire::write) write = nullptr) {
        keys.push_back({std::move(name), type});
        wires.push_back({std::move(read), std::move(write)});
    }
};

/// The firmware accepts the write even where it keeps the fan; only reading the mode back tells.
void switchFan(MacState& state, std::size_t fan, bool isManual) {
    // The lock holds back only the change to manual. A fan can return to automatic whether or not
    // the test switch is on.
    const bool isLocked = state.blueprint().fanSwitch == FanSwitch::modeKeyAndTestSwitch && !state.isTestSwitchOn;
    if (state.settings.fault != Fault::modeSwitch && !(isManual && isLocked))
        state.fans[fan].isManual = isManual;
}

// Built once, but looks at the fault on each read, so the limits vanish and return with the
// setting.
auto readLimit(double rpm) {
    return [rpm](const MacState& state) {
        return state.settings.fault == Fault::limits ? std::nullopt : std::optional(rpm);
    };
}

void wireSpeeds(Wiring& wiring, std::size_t fan, Type type) {
    wiring.add(fmt::format("F{}Ac", fan), type, [fan](const MacState& state) { return state.fans[fan].rpm; });
    wiring.add(fmt::format("F{}Mn", fan), type, readLimit(SimulatedFan::minimumRPM));
    wiring.add(fmt::format("F{}Mx", fan), type, readLimit(SimulatedFan::maximumRPM));
    wiring.add(
        fmt::format("F{}Tg", fan), type, [fan](const MacState& state) { return state.fans[fan].targetRPM; },
        [fan](MacState& state, double rpm) {
            // This fault makes the write fail visibly, unlike a mode switch that is accepted
            // without effect.
            if (state.settings.fault == Fault::writes)
                return false;
            // An automatic fan ignores the value though the write succeeds, since the next step
            // would replace its target anyway. So the mode has to be switched first.
            if (state.fans[fan].isManual)
                state.fans[fan].targetRPM = rpm;
            return true;
        });
}

// Exactly 1 means manual; any other value returns the fan to automatic. The suffix differs in case
// between models, and keys are case-sensitive.
void wireModeKey(Wiring& wiring, std::size_t fan, std::string_view suffix) {
    wiring.add(
        fmt::format("F{}{}", fan, suffix), Type::ui8, [fan](const MacState& state) { return state.fans[fan].isManual; },
        [fan](MacState& state, double mode) {
            switchFan(state, fan, mode == 1);
            return true;
        });
}

// Turning the switch off does not touch fans that are already manual; it only keeps others from
// becoming so.
void wireTestSwitch(Wiring& wiring) {
    wiring.add(
        "Ftst", Type::ui8, [](const MacState& state) { return state.isTestSwitchOn; },
        [](MacState& state, double value) {
            state.isTestSwitchOn = value != 0;
            return true;
        });
}

// One bit per fan, the lowest for fan 0. Each write sets the mode of all fans: a mask of 2 makes
// fan 1 manual and puts fan 0 back to automatic.
void wireBitMask(Wiring& wiring) {
    wiring.add(
        "FS! ", Type::ui16,
        [](const MacState& state) { return (state.fans[0].isManual ? 1 : 0) + (state.fans[1].isManual ? 2 : 0); },
        [](MacState& state, double mask) {
            for (std::size_t fan = 0; fan < state.blueprint().fanCount; ++fan)
                switchFan(state, fan, (roundedToInteger(mask) >> fan & 1) != 0);
            return true;
        });
}

// The order of the calls fixes each key's index. The blueprint must be one of the static ones,
// because the read functions keep references to its sensors.
Wiring wire(const MacBlueprint& blueprint) {
    Wiring wiring;
    if (!blueprint.hasSMC)
        return wiring;
    const bool isFloating = blueprint.numbers == MacBlueprint::Numbers::floating;

    wiring.add("FNum", Type::ui8, [count = blueprint.fanCount](const MacState&) { return count; });
    for (std::size_t fan = 0; fan < blueprint.fanCount; ++fan) {
        wireSpeeds(wiring, fan, isFloating ? Type::flt : Type::fpe2);
        if (blueprint.fanSwitch != FanSwitch::bitMask)
            wireModeKey(wiring, fan, blueprint.fanSwitch == FanSwitch::modeKey ? "md" : "Md");
    }
    if (blueprint.fanSwitch == FanSwitch::modeKeyAndTestSwitch)
        wireTestSwitch(wiring);
    if (blueprint.fanSwitch == FanSwitch::bitMask)
        wireBitMask(wiring);

    if (blueprint.reportsPower)
        wiring.add("PSTR", Type::flt, &MacState::systemWatts);
    for (const auto& sensor : blueprint.smcSensors)
        wiring.add(sensor.name, isFloating ? Type::flt : Type::sp78,
                   [&sensor](const MacState& state) { return state.celsius(sensor); });
    return wiring;
}

// Built for all models on the first call and never changed, so spans and references into it stay
// valid even when the Mac switches model.
const Wiring& wiringOf(SimulatedModel model) {
    static const auto wirings = [] {
        std::vector<Wiring> all;
        all.reserve(allCases<SimulatedModel>.size());
        for (const SimulatedModel each : allCases<SimulatedModel>)
            all.push_back(wire(MacBlueprint::of(each)));
        return all;
    }();
    return wirings.at(static_cast<std::size_t>(model));
}

class KeyTable final : public SMCKeyTable {
public:
    explicit KeyTable(RunningMac& mac) : mac_(mac) {}

    std::span<const Key> keys() override {
        // Must come before the first read or write, as the snapshot also decides which model's
        // wiring an index refers to.
        state_ = mac_.state();
        return wiringOf(state_.model).keys;
    }

    // The index has to come from the current key list; it is not checked against the size.
    std::optional<double> read(std::size_t index) override { return wireAt(index).read(state_); }

    bool write(std::size_t index, double value) override {
        bool isAccepted = false;
        // The index belongs to the snapshot's model, so a write is refused if the Mac has since
        // become another. The snapshot itself is not updated: the effect of a write shows in reads
        // after the next call of keys().
        if (const auto& write = wireAt(index).write)
            mac_.change([&](MacState& state) { isAccepted = state.model == state_.model && write(state, value); });
        return isAccepted;
    }

private:
    [[nodiscard]] const Wire& wireAt(std::size_t index) const { return wiringOf(state_.model).wires[index]; }

    RunningMac& mac_;
    /// As of the call that is being answered.
    MacState state_;
};

} // namespace

// A model without an SMC gets an opening that holds no client.
SMCService::Opening SimulatedSMC::open() {
    if (!mac_.state().blueprint().hasSMC)
        return {};
    return {.client = std::make_unique<SMCDevice>(std::make_unique<KeyTable>(mac_), access_)};
}

} // namespace kelvra

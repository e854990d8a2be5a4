/*
 * Puts a test's battery and sensors between the app and a machine's hardware. What hardware()
 * hands out names this object as registry and sensor source, so reads come through here before
 * they reach the machine.
 */
#include "tests/harness/app/ScriptedDevices.h"

#include <utility>

namespace kelvra {

namespace {

/// Follows a place in the list, and falls silent when that is gone.
class ListedService final : public HIDService {
public:
    ListedService(const std::deque<ScriptedDevices::HIDSensor>& sensors, std::size_t index)
        : sensors_(sensors), index_(index), product_(sensors[index].product) {}

    [[nodiscard]] std::optional<std::string> product() const override { return product_; }
    [[nodiscard]] std::optional<double> eventValue(std::int32_t, std::int32_t) override {
        // With two entries, index 1 has no value once one of them is removed, while the product
        // stays as it was copied.
        return index_ < sensors_.size() ? sensors_[index_].celsius : std::nullopt;
    }

private:
    const std::deque<ScriptedDevices::HIDSensor>& sensors_;
    std::size_t index_;
    std::string product_;
};

} // namespace

Hardware ScriptedDevices::hardware() {
    return {.smc = otherSMC ? *otherSMC : machine_.smc,
            .hid = *this,
            .registry = *this,
            .thermalPressure = machine_.thermalPressure,
            .facts = machine_.facts};
}

std::optional<PropertyDictionary> ScriptedDevices::properties(std::string_view serviceClass) {
    // Emptied before it runs, so a read from within the hook does not run it again. The battery is
    // looked at afterwards, so the hook can still change this read's result.
    if (const auto during = std::exchange(duringNextBatteryRead, nullptr))
        during();
    return battery ? battery : machine_.registry.properties(serviceClass);
}

std::optional<std::vector<std::shared_ptr<HIDService>>> ScriptedDevices::services(HIDMatching matching) {
    // A machine that gives no list still yields the test's sensors, which are added whatever the
    // matching asks for.
    auto services = machine_.hid.services(matching).value_or(std::vector<std::shared_ptr<HIDService>>());
    for (std::size_t index = 0; index < hidSensors.size(); ++index)
        services.push_back(std::make_shared<ListedService>(hidSensors, index));
    return services;
}

} // namespace kelvra

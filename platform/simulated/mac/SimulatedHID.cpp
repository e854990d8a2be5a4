/*
 * Offers each HID sensor of the current model as a service that computes its temperature from the
 * Mac's state at the moment of the query. Services remember the model they were made for.
 */
#include "platform/simulated/mac/SimulatedHID.h"

namespace kelvra {

namespace {

class Thermometer final : public HIDService {
public:
    Thermometer(const RunningMac& mac, SimulatedModel model, const MacBlueprint::Sensor& sensor)
        : mac_(mac), model_(model), sensor_(sensor) {}

    [[nodiscard]] std::optional<std::string> product() const override { return sensor_.name; }

    std::optional<double> eventValue(std::int32_t eventType, std::int32_t field) override {
        const MacState state = mac_.state();
        const bool isTemperature = eventType == hidTemperatureEvent && field == hidTemperatureField;
        // After a switch to another model, services handed out earlier fall silent instead of
        // mixing the old sensor with the new machine's temperatures.
        return isTemperature && state.model == model_ ? state.celsius(sensor_) : std::nullopt;
    }

private:
    const RunningMac& mac_;
    SimulatedModel model_;
    // Refers into the static blueprints, so it stays valid however long a client keeps the
    // service.
    const MacBlueprint::Sensor& sensor_;
};

} // namespace

std::optional<std::vector<std::shared_ptr<HIDService>>> SimulatedHID::services(HIDMatching matching) {
    std::vector<std::shared_ptr<HIDService>> services;
    const SimulatedModel model = mac_.state().model;
    // Another matching yields an empty list, not an empty optional.
    if (matching == hidTemperatureServices)
        for (const auto& sensor : MacBlueprint::of(model).hidSensors)
            services.push_back(std::make_shared<Thermometer>(mac_, model, sensor));
    return services;
}

} // namespace kelvra

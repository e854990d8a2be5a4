#include "platform/linux/HwmonHIDSystem.h"

#include "platform/linux/TemperatureChannel.h"

namespace kelvra {

namespace {

constexpr HIDMatching temperatureSensors{.primaryUsagePage = 0xff00, .primaryUsage = 5};
constexpr std::int32_t temperatureEvent = 15;
constexpr std::int32_t temperatureField = temperatureEvent << 16;

class TemperatureService final : public HIDService {
public:
    explicit TemperatureService(TemperatureChannel temperature) : temperature_(std::move(temperature)) {}

    std::optional<std::string> product() const override { return temperature_.product; }

    std::optional<double> eventValue(std::int32_t eventType, std::int32_t field) override {
        return eventType == temperatureEvent && field == temperatureField ? temperature_.celsius() : std::nullopt;
    }

private:
    TemperatureChannel temperature_;
};

} // namespace

std::optional<std::vector<std::shared_ptr<HIDService>>> HwmonHIDSystem::services(HIDMatching matching) {
    std::vector<std::shared_ptr<HIDService>> services;
    if (matching == temperatureSensors)
        for (TemperatureChannel& temperature : TemperatureChannel::list(HwmonChip::scan(root_, clock_)))
            if (!temperature.smcKey)
                services.push_back(std::make_shared<TemperatureService>(std::move(temperature)));
    return services;
}

} // namespace kelvra

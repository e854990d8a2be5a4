#include "platform/linux/HwmonHIDSystem.h"

#include "platform/linux/TemperatureChannel.h"

namespace kelvra {

namespace {

class TemperatureService final : public HIDService {
public:
    explicit TemperatureService(TemperatureChannel temperature) : temperature_(std::move(temperature)) {}

    std::optional<std::string> product() const override { return temperature_.product; }

    std::optional<double> eventValue(std::int32_t eventType, std::int32_t field) override {
        return eventType == hidTemperatureEvent && field == hidTemperatureField ? temperature_.celsius() : std::nullopt;
    }

private:
    TemperatureChannel temperature_;
};

} // namespace

std::optional<std::vector<std::shared_ptr<HIDService>>> HwmonHIDSystem::services(HIDMatching matching) {
    std::vector<std::shared_ptr<HIDService>> services;
    if (matching == hidTemperatureServices) {
        chips_ = HwmonChip::scan(root_, clock_, chips_);
        for (TemperatureChannel& temperature : TemperatureChannel::list(chips_))
            if (!temperature.smcKey)
                services.push_back(std::make_shared<TemperatureService>(std::move(temperature)));
    }
    return services;
}

} // namespace kelvra

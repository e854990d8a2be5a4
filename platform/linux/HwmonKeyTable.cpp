#include "platform/linux/HwmonKeyTable.h"

#include "platform/linux/TemperatureChannel.h"
#include "support/Numbers.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

/// A fan's keys have room for one digit.
constexpr int maximumFanCount = 10;

std::string fanKey(int index, std::string_view suffix) {
    return fmt::format("F{}{}", index, suffix);
}

bool isAppleSMC(const std::shared_ptr<HwmonChip>& chip) {
    return chip->kind() == HwmonChip::Kind::appleSMC;
}

} // namespace

HwmonKeyTable::HwmonKeyTable(Path root, const Clock& clock) : root_(std::move(root)), clock_(clock) {
    refresh();
}

void HwmonKeyTable::refresh() {
    keys_.clear();
    values_.clear();
    chips_ = HwmonChip::scan(root_, clock_, chips_);
    for (const TemperatureChannel& temperature : TemperatureChannel::list(chips_))
        if (temperature.smcKey)
            add({*temperature.smcKey}, {[temperature] { return temperature.celsius(); }});
    addFans();
    addSystemPower();
}

void HwmonKeyTable::add(Key key, Value value) {
    keys_.push_back(std::move(key));
    values_.push_back(std::move(value));
}

void HwmonKeyTable::addFans() {
    // The fans that can be driven come first, so that the app and the helper number them alike whatever else comes
    // and goes.
    auto chips = chips_;
    std::ranges::stable_partition(chips, isAppleSMC);

    int count = 0;
    for (const auto& chip : chips) {
        for (const int number : chip->attributes().numbers("fan", "_input")) {
            if (count == maximumFanCount)
                break;
            const int index = count++;
            add({fanKey(index, "Ac")},
                {[chip, channel = fmt::format("fan{}", number)] { return chip->input(channel); }});
            if (isAppleSMC(chip) && chip->attributes().has(fmt::format("fan{}_manual", number))) {
                addDrivenFan(index, chip, number);
                continue;
            }
            if (chip->name() == "macsmc_hwmon")
                addLimits(index, chip, number);
            // It was never taken, so handing it back succeeds.
            add({fanKey(index, "Md"), Type::ui8}, {[] { return 0; }, [](double mode) { return mode == 0; }});
        }
    }
    add({"FNum", Type::ui8}, {[count] { return count; }});
}

void HwmonKeyTable::addLimits(int index, const std::shared_ptr<HwmonChip>& chip, int number) {
    const auto reader = [&](const std::string& name) { return [chip, name] { return chip->number(name); }; };
    add({fanKey(index, "Mn")}, {reader(fmt::format("fan{}_min", number))});
    add({fanKey(index, "Mx")}, {reader(fmt::format("fan{}_max", number))});
}

void HwmonKeyTable::addDrivenFan(int index, const std::shared_ptr<HwmonChip>& chip, int number) {
    // applesmc's own names: the target in rpm, and a mode of 1 for manual and 0 for automatic.
    const std::string target = fmt::format("fan{}_output", number);
    const std::string mode = fmt::format("fan{}_manual", number);
    const auto readTarget = [chip, target] { return chip->number(target); };
    const auto writeTarget = [chip, target](double rpm) { return chip->write(target, roundedToInteger(rpm)); };
    const auto readMode = [chip, mode]() -> std::optional<double> {
        const auto value = chip->number(mode);
        return value == 0 || value == 1 ? value : std::nullopt;
    };
    const auto writeMode = [chip, mode](double value) { return chip->write(mode, value == 1 ? 1 : 0); };

    addLimits(index, chip, number);
    add({fanKey(index, "Tg")}, {readTarget, writeTarget});
    add({fanKey(index, "Md"), Type::ui8}, {readMode, writeMode});
}

void HwmonKeyTable::addSystemPower() {
    for (const auto& chip : chips_) {
        for (const std::string& channel : chip->channels("power")) {
            if (chip->name() != "macsmc_hwmon" || chip->label(channel) != "Total System Power")
                continue;
            const auto watts = [chip, channel] {
                const auto microwatts = chip->input(channel);
                return microwatts ? std::optional(*microwatts / 1e6) : std::nullopt;
            };
            return add({"PSTR"}, {watts});
        }
    }
}

} // namespace kelvra

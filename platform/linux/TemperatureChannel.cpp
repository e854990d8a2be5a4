#include "platform/linux/TemperatureChannel.h"

#include "support/Text.h"

#include <fmt/core.h>

#include <algorithm>
#include <set>

namespace kelvra {

namespace {

using Kind = HwmonChip::Kind;

/// Keys in the order of preference, where "?" stands for any digit or letter.
using KeyPatterns = std::vector<std::string_view>;

class KeyPool final {
public:
    [[nodiscard]] bool claim(const std::string& key) { return taken_.insert(key).second; }

    [[nodiscard]] std::optional<std::string> claimFirstFree(const KeyPatterns& patterns) {
        for (const std::string_view pattern : patterns)
            if (auto key = claimMatch(std::string(pattern)))
                return key;
        return std::nullopt;
    }

private:
    std::optional<std::string> claimMatch(std::string pattern) {
        const std::size_t wildcard = pattern.find('?');
        if (wildcard == std::string::npos)
            return !hasOtherMeaning(pattern) && claim(pattern) ? std::optional(pattern) : std::nullopt;
        // Ascending, because sensors are numbered in the order of their keys.
        for (const char character :
             std::string_view("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
            pattern[wildcard] = character;
            if (auto key = claimMatch(pattern))
                return key;
        }
        return std::nullopt;
    }

    /// These look like cores, but stand for the integrated GPU and the processor's PECI reading.
    static bool hasOtherMeaning(std::string_view key) { return key == "TCGC" || key == "TCXC"; }

    std::set<std::string> taken_;
};

/// A HID service whose name has one of these words is taken for that part, and hidden once the SMC names any such part.
Kind kindSuggestedBy(std::string_view product) {
    const std::string words = asciiLowercased(product);
    for (const auto& [word, kind] : {std::pair{"nand", Kind::drive},
                                     {"battery", Kind::battery},
                                     {"tdie", Kind::processor},
                                     {"gpu", Kind::graphics},
                                     {"wifi", Kind::wireless},
                                     {"regulator", Kind::voltageRegulator},
                                     {"heatpipe", Kind::heatPipe}})
        if (words.find(word) != std::string::npos)
            return kind;
    return Kind::unknown;
}

KeyPatterns keyPatterns(Kind kind, std::string_view label) {
    switch (kind) {
    case Kind::processor:
        if (label.starts_with("Core"))
            return {"TC?C", "Tp??"};
        // With room for more than one, as on two sockets or a processor of several nodes, each with a chip of its own,
        // so that every die is named alike.
        return label.starts_with("Tccd") ? KeyPatterns{"Tp??"} : KeyPatterns{"TC?D", "Tp??"};
    case Kind::graphics: return {"TG0D", "Tg??"};
    case Kind::drive: return {"TH0?"};
    case Kind::memory: return {"TM?S", "Tm??"};
    case Kind::wireless: return {"TW0P", "TW??"};
    case Kind::chipset: return {"TPCD"};
    case Kind::voltageRegulator: return {"TV??"};
    case Kind::heatPipe: return {"Th?H"};
    case Kind::battery: return {"TB?T"};
    case Kind::thermalZone: return {"TZ?C"};
    case Kind::appleSMC:
    case Kind::unknown: break;
    }
    return {};
}

bool isTemperatureKey(std::string_view label) {
    return label.size() == 4 && label.starts_with('T');
}

/// The chip's temperature channels and their labels, less k10temp's Tctl wherever the die's own temperature is given
/// beside it: on those models Tctl runs well above the die, so that the fans are steered as the maker intends.
std::vector<std::pair<std::string, std::string>> shownChannels(const HwmonChip& chip) {
    std::vector<std::pair<std::string, std::string>> channels;
    for (std::string& channel : chip.channels("temp")) {
        std::string label = chip.label(channel);
        channels.emplace_back(std::move(channel), std::move(label));
    }
    const auto isLabelled = [&](std::string_view label) {
        return std::ranges::any_of(channels, [&](const auto& channel) { return channel.second == label; });
    };
    if (isLabelled("Tdie"))
        std::erase_if(channels, [](const auto& channel) { return channel.second == "Tctl"; });
    return channels;
}

/// The parts that a real SMC already measures, whose own drivers would only show the same sensors twice.
std::set<Kind> partsMeasuredBySMC(const std::vector<std::shared_ptr<HwmonChip>>& chips) {
    std::set<Kind> parts;
    for (const auto& chip : chips) {
        if (chip->kind() != Kind::appleSMC)
            continue;
        for (const std::string& channel : chip->channels("temp")) {
            const std::string label = chip->label(channel);
            if (isTemperatureKey(label) && label[1] == 'C')
                parts.insert(Kind::processor);
            else if (isTemperatureKey(label) && label[1] == 'G')
                parts.insert(Kind::graphics);
        }
    }
    return parts;
}

} // namespace

std::vector<TemperatureChannel> TemperatureChannel::list(const std::vector<std::shared_ptr<HwmonChip>>& chips) {
    std::vector<TemperatureChannel> temperatures;
    std::vector<KeyPatterns> wishes;
    std::map<std::string, int> chipsOfName;
    KeyPool keys;
    const std::set<Kind> measuredBySMC = partsMeasuredBySMC(chips);

    for (const auto& chip : chips) {
        if (measuredBySMC.contains(chip->kind()))
            continue;
        const int ordinal = ++chipsOfName[chip->name()];
        const std::string chipName = ordinal == 1 ? chip->name() : fmt::format("{} ({})", chip->name(), ordinal);
        for (const auto& [channel, label] : shownChannels(*chip)) {
            const std::string product = fmt::format("{} {}", chipName, label);
            const bool bringsKey = chip->kind() == Kind::appleSMC && isTemperatureKey(label) && keys.claim(label);
            temperatures.push_back({chip, channel, bringsKey ? std::optional(label) : std::nullopt, product});
            wishes.push_back(
                keyPatterns(chip->kind() == Kind::unknown ? kindSuggestedBy(product) : chip->kind(), label));
        }
    }

    // Only now, so that no chip takes a key that the real SMC has.
    for (std::size_t index = 0; index < temperatures.size(); ++index)
        if (!temperatures[index].smcKey)
            temperatures[index].smcKey = keys.claimFirstFree(wishes[index]);
    return temperatures;
}

std::optional<double> TemperatureChannel::celsius() const {
    const auto millidegrees = chip->input(channel);
    return millidegrees ? std::optional(*millidegrees / 1000) : std::nullopt;
}

} // namespace kelvra

#include "platform/linux/HwmonChip.h"

#include "platform/linux/ReadingAges.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/core.h>

#include <algorithm>

namespace kelvra {

namespace {

using Kind = HwmonChip::Kind;

constexpr std::string_view runtimeStatus = "power/runtime_status";

// Snapshots come a second apart or more, so each gets a round of its own, and handing the reads to the chip's thread
// costs once a snapshot rather than once a channel.
constexpr Seconds roundLifetime = 500ms;

// What a slow driver takes to give back what was written, as an SMC of 0.6 s a read does, with room to spare; and short
// enough that a read that never returns leaves the helper time to hand the fans back.
constexpr std::chrono::milliseconds readBackPatience{1500};

constexpr std::pair<std::string_view, Kind> kindsByNamePrefix[] = {
    {"applesmc", Kind::appleSMC},     {"coretemp", Kind::processor}, {"k10temp", Kind::processor},
    {"cpu_thermal", Kind::processor}, {"amdgpu", Kind::graphics},    {"radeon", Kind::graphics},
    {"nouveau", Kind::graphics},      {"i915", Kind::graphics},      {"nvme", Kind::drive},
    {"drivetemp", Kind::drive},       {"jc42", Kind::memory},        {"spd5118", Kind::memory},
    {"iwlwifi", Kind::wireless},      {"ath1", Kind::wireless},      {"mt7", Kind::wireless},
    {"pch_", Kind::chipset},          {"BAT", Kind::battery},        {"acpitz", Kind::thermalZone},
};

Kind kindOf(std::string_view name, const Path& device) {
    for (const auto& [prefix, kind] : kindsByNamePrefix)
        if (name.starts_with(prefix))
            return kind;
    return device.filename().string().starts_with("thermal_zone") ? Kind::thermalZone : Kind::unknown;
}

/// The device that the chip belongs to or, for a virtual chip, the folder that holds it.
Path deviceOf(const Path& folder) {
    std::error_code missing;
    const Path device = std::filesystem::canonical(folder / "device", missing);
    return missing ? folder.parent_path() : device;
}

/// Older drivers keep their attributes with the device.
Path attributeFolderOf(const Path& folder, const Path& device) {
    const auto isInput = [](std::string_view name) { return name.ends_with("_input"); };
    return std::ranges::any_of(entryNames(folder), isInput) ? folder : device;
}

std::string nameOf(const Path& folder, const SysfsFolder& device) {
    const auto name = SysfsFolder(folder).constant("name");
    return validUTF8(name ? *name : device.constant("name").value_or(device.path().filename()));
}

} // namespace

std::vector<std::shared_ptr<HwmonChip>> HwmonChip::scan(const Path& root, const Clock& clock,
                                                        const std::vector<std::shared_ptr<HwmonChip>>& earlier) {
    const Path classFolder = root / "sys/class/hwmon";
    std::vector<std::shared_ptr<HwmonChip>> chips;
    for (const std::string& entry : entryNames(classFolder)) {
        // The link is followed now, since its number may later be given to another chip.
        std::error_code gone;
        const Path folder = std::filesystem::canonical(classFolder / entry, gone);
        if (gone)
            continue;
        // A read that never returned holds the thread of its chip, and a new chip would only be held up in turn.
        const auto known = std::ranges::find(earlier, folder, [](const auto& chip) { return chip->folder_; });
        chips.push_back(known == earlier.end() ? std::make_shared<HwmonChip>(folder, clock) : *known);
    }
    std::ranges::stable_sort(chips, {}, [](const auto& chip) { return std::tie(chip->name_, chip->device_.path()); });
    return chips;
}

HwmonChip::HwmonChip(const Path& folder, const Clock& clock)
    : clock_(clock), folder_(folder), device_(deviceOf(folder)), attributes_(attributeFolderOf(folder, device_.path())),
      reader_(attributes_.path(), clock, AttributeReader::usualPatience, AttributeReader::Lanes::slowApart),
      name_(nameOf(folder, device_)), kind_(kindOf(name_, device_.path())),
      canSleep_((kind_ == Kind::graphics || kind_ == Kind::drive) && device_.has(runtimeStatus)) {}

std::vector<std::string> HwmonChip::channels(std::string_view type) const {
    std::vector<std::string> channels;
    for (const int number : attributes_.numbers(type, "_input"))
        channels.push_back(fmt::format("{}{}", type, number));
    return channels;
}

std::string HwmonChip::label(const std::string& channel) const {
    return validUTF8(attributes_.constant(channel + "_label").value_or(channel));
}

std::optional<double> HwmonChip::input(const std::string& channel) {
    return number(channel + "_input");
}

std::optional<double> HwmonChip::number(const std::string& attribute) {
    if (isAsleep())
        return std::nullopt;
    const Instant now = clock_.uptime();
    std::erase_if(
        writes_, [&](const auto& write) { return now - write.second.time >= readingAges::longestGapBetweenSnapshots; });
    if (!latest_ || now - latest_->time >= roundLifetime) {
        const Instant oldest = oldestCurrent(now);
        if (!lastQuestion_ || kind_ != Kind::drive || now - *lastQuestion_ >= readingAges::driveRest) {
            if (!wantedAttributes_.empty())
                reader_.ask(wantedAttributes_, now);
            lastQuestion_ = now;
        }
        latest_ = Round{.time = now, .oldest = oldest, .values = collect(wantedAttributes_, oldest)};
    }
    if (!latest_->values.contains(attribute)) {
        // It joins the rounds from now on, and is read alone this once.
        if (std::ranges::find(wantedAttributes_, attribute) == wantedAttributes_.end())
            wantedAttributes_.push_back(attribute);
        reader_.ask({attribute}, now);
        latest_->values.merge(collect({attribute}, latest_->oldest));
    }
    return latest_->values.find(attribute)->second;
}

bool HwmonChip::write(const std::string& attribute, std::int64_t value) {
    reader_.forget(attribute);
    if (latest_)
        latest_->values.erase(attribute);
    writes_.insert_or_assign(attribute, Write{.time = clock_.uptime()});
    return attributes_.write(attribute, value);
}

Instant HwmonChip::oldestCurrent(Instant now) const {
    if (kind_ == Kind::drive)
        return now - readingAges::driveAgeLimit;
    // What the round before asked is one interval old.
    return readingAges::oldestOfInterval(latest_ ? std::optional(latest_->time) : std::nullopt, now);
}

HwmonChip::Values HwmonChip::collect(const std::vector<std::string>& attributes, Instant oldest) {
    // What was written is read back before the writer goes on, which may take a slow driver longer than a round. So
    // the first read of it is waited for as long as such a driver takes, and any answer since the write is current.
    std::vector<std::string> quick;
    std::vector<std::string> written;
    for (const std::string& attribute : attributes)
        (writes_.contains(attribute) ? written : quick).push_back(attribute);
    Values values;
    const auto take = [&](const std::vector<std::string>& taken, const AttributeReader::Numbers& numbers) {
        for (std::size_t index = 0; index < taken.size(); ++index)
            values.insert_or_assign(taken[index], numbers[index]);
    };
    for (const std::string& attribute : written) {
        Write& write = writes_.at(attribute);
        const auto patience = write.isAwaited ? std::chrono::milliseconds(0) : readBackPatience;
        write.isAwaited = true;
        const auto number = reader_
                                .answerNumbers({attribute}, write.time, std::chrono::steady_clock::now() + patience,
                                               AttributeReader::Waiting::forEveryRead)
                                .front();
        if (number)
            writes_.erase(attribute);
        values.insert_or_assign(attribute, number);
    }
    // After those, which wait for every read that the question began.
    if (!quick.empty())
        take(quick,
             reader_.answerNumbers(quick, oldest, std::chrono::steady_clock::now() + AttributeReader::usualPatience));
    return values;
}

bool HwmonChip::isAsleep() {
    return canSleep_ && device_.text(runtimeStatus) == "suspended";
}

} // namespace kelvra

#pragma once

#include "platform/Clock.h"
#include "platform/linux/AttributeReader.h"

#include <memory>

namespace kelvra {

/// One device of the kernel's hardware-monitoring class. For one thread at a time.
class HwmonChip final {
public:
    enum class Kind {
        appleSMC,
        processor,
        graphics,
        drive,
        memory,
        wireless,
        chipset,
        voltageRegulator,
        heatPipe,
        battery,
        thermalZone,
        unknown
    };

    /// All chips of the system under `root`, ordered by name and then by where they are attached. Unlike the kernel's
    /// numbering, that is the same after every boot. A chip of an earlier scan that is still there is kept, with its
    /// thread and its latest values.
    [[nodiscard]] static std::vector<std::shared_ptr<HwmonChip>>
    scan(const Path& root, const Clock& clock, const std::vector<std::shared_ptr<HwmonChip>>& earlier = {});

    HwmonChip(const Path& folder, const Clock& clock);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] SysfsFolder& attributes() { return attributes_; }

    /// The chip's channels of a type such as "temp" or "fan": "temp1", "temp2", …
    [[nodiscard]] std::vector<std::string> channels(std::string_view type) const;
    /// The channel's own name when it has no label.
    [[nodiscard]] std::string label(const std::string& channel) const;
    /// In the kernel's unit. A sleeping device is left asleep and gives none. The chip's channels are read once a
    /// snapshot, and a drive's every ten seconds. A channel that is slow to answer gives none until it has answered,
    /// and then what it answered for as long as that is current: for one refresh interval, the time since the snapshot
    /// before, or for a drive fifteen seconds. It holds up none of the chip's other channels. Nothing read before the
    /// machine slept is given after.
    [[nodiscard]] std::optional<double> input(const std::string& channel);
    /// As `input`, for any attribute that the driver answers from the device, such as a fan's limits.
    [[nodiscard]] std::optional<double> number(const std::string& attribute);
    /// As `SysfsFolder::write`. What is read next of the attribute comes from the device, not from the round before,
    /// nor from a read that was held up before the write; it is waited for as long as a slow driver takes, within a
    /// second and a half.
    [[nodiscard]] bool write(const std::string& attribute, std::int64_t value);

private:
    using Values = std::map<std::string, std::optional<double>, std::less<>>;

    /// The values of every attribute that was asked for, as a snapshot found them.
    struct Round {
        Instant time;
        /// What was asked for before this is no longer current.
        Instant oldest;
        Values values;
    };

    [[nodiscard]] bool isAsleep();
    [[nodiscard]] Instant oldestCurrent(Instant now) const;
    [[nodiscard]] Values collect(const std::vector<std::string>& attributes, Instant oldest);

    const Clock& clock_;
    Path folder_;
    SysfsFolder device_;
    SysfsFolder attributes_;
    AttributeReader reader_;
    std::string name_;
    Kind kind_;
    bool canSleep_;
    std::vector<std::string> wantedAttributes_;
    std::optional<Round> latest_;
    /// When the driver was last asked for all the wanted attributes.
    std::optional<Instant> lastQuestion_;
    struct Write {
        Instant time;
        /// Whether a read of it has been waited for since.
        bool isAwaited = false;
    };

    /// Each attribute that has not been read back since it was written.
    std::map<std::string, Write, std::less<>> writes_;
};

} // namespace kelvra

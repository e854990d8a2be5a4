#pragma once

#include "platform/common/SMCKeyTable.h"
#include "platform/linux/HwmonChip.h"

#include <functional>

namespace kelvra {

/// The temperatures, the fans and the total power of the system under `root`, as SMC keys. Only fans of applesmc have
/// a target, and nothing else is ever written: no other driver can be trusted to take its fan back. Those of
/// macsmc_hwmon show their limits, but that driver cannot report or switch a fan's mode.
class HwmonKeyTable final : public SMCKeyTable {
public:
    HwmonKeyTable(Path root, const Clock& clock);

    [[nodiscard]] bool hasChips() const { return !chips_.empty(); }

    void refresh() override;
    [[nodiscard]] std::span<const Key> keys() override { return keys_; }
    [[nodiscard]] std::optional<double> read(std::size_t index) override { return values_[index].read(); }
    [[nodiscard]] bool write(std::size_t index, double value) override { return values_[index].write(value); }

private:
    struct Value {
        std::function<std::optional<double>()> read;
        std::function<bool(double)> write = [](double) { return false; };
    };

    void add(Key key, Value value);
    void addFans();
    void addLimits(int index, const std::shared_ptr<HwmonChip>& chip, int number);
    void addDrivenFan(int index, const std::shared_ptr<HwmonChip>& chip, int number);
    void addSystemPower();

    Path root_;
    const Clock& clock_;
    std::vector<std::shared_ptr<HwmonChip>> chips_;
    std::vector<Key> keys_;
    std::vector<Value> values_;
};

} // namespace kelvra

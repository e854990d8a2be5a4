#include "platform/linux/SupplyList.h"

#include <algorithm>

namespace kelvra {

void SupplyList::refresh() {
    std::vector<std::string> names = entryNames(folder_);
    if (names == names_)
        return;
    names_ = std::move(names);
    batteries_.clear();
    adapters_.clear();
    for (const std::string& name : names_) {
        SysfsFolder supply(folder_ / name);
        if (supply.constant("scope") != "Device")
            (supply.constant("type") == "Battery" ? batteries_ : adapters_).push_back(std::move(supply));
    }
}

SysfsFolder* SupplyList::battery() {
    const auto found = std::ranges::find_if(batteries_, [](auto& battery) { return battery.number("present") != 0; });
    return found == batteries_.end() ? nullptr : &*found;
}

SysfsFolder* SupplyList::onlineAdapter() {
    const auto found = std::ranges::find_if(adapters_, [](auto& adapter) { return adapter.number("online") > 0; });
    return found == adapters_.end() ? nullptr : &*found;
}

std::optional<bool> SupplyList::isOnBattery() {
    if (onlineAdapter() || !battery())
        return false;
    if (std::ranges::any_of(adapters_, [](auto& adapter) { return adapter.number("online") == 0; }))
        return true;

    // No adapter reports, so the batteries have to.
    std::optional<bool> isDraining;
    for (SysfsFolder& battery : batteries_) {
        const std::string status = battery.text("status").value_or("Unknown");
        if (status == "Discharging")
            return true;
        if (status != "Unknown")
            isDraining = false;
    }
    return isDraining;
}

} // namespace kelvra

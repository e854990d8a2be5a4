#include "platform/linux/SupplyList.h"

#include "support/Numbers.h"

#include <algorithm>

namespace kelvra {

std::optional<std::string> SupplyList::Supply::text(std::string_view attribute) const {
    const auto found = values_.find(attribute);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<double> SupplyList::Supply::number(std::string_view attribute) const {
    return parseNumber<std::int64_t>(text(attribute).value_or(""));
}

SupplyList::SupplyList(const Path& root, std::vector<std::string> attributes)
    : folder_(root / "sys/class/power_supply"), attributes_(std::move(attributes)) {
    attributes_.insert(attributes_.begin(), {"type", "scope"});
}

void SupplyList::refresh() {
    if (std::vector<std::string> names = entryNames(folder_); names != names_) {
        std::vector<Entry> entries;
        for (const std::string& name : names) {
            // A read that never returned holds the thread of its supply, and a new reader would only be held up in
            // turn.
            const auto known = std::ranges::find(names_, name);
            entries.push_back(known == names_.end() ? entryFor(name) : std::move(entries_[known - names_.begin()]));
        }
        names_ = std::move(names);
        entries_ = std::move(entries);
    }

    for (Entry& entry : entries_)
        entry.reader->ask(entry.attributes);
    const auto deadline = std::chrono::steady_clock::now() + AttributeReader::usualPatience;
    hasAllAnswers_ = true;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        Entry& entry = entries_[index];
        const auto answer = entry.reader->answer(deadline);
        if (!answer) {
            hasAllAnswers_ = false;
            if (std::exchange(entry.missedLastRead, true))
                entry.latest.reset();
            continue;
        }
        entry.missedLastRead = false;
        Supply& supply = entry.latest.emplace();
        supply.name_ = names_[index];
        for (std::size_t attribute = 0; attribute < entry.attributes.size(); ++attribute)
            if (const auto& value = (*answer)[attribute])
                supply.values_.emplace(entry.attributes[attribute], *value);
    }
}

SupplyList::Entry SupplyList::entryFor(const std::string& name) const {
    const Path folder = folder_ / name;
    // Listing the folder asks no driver, and leaves out what the supply does not report.
    const std::vector<std::string> present = entryNames(folder);
    Entry entry{.reader = std::make_unique<AttributeReader>(folder, AttributeReader::usualPatience)};
    std::ranges::copy_if(attributes_, std::back_inserter(entry.attributes),
                         [&](const std::string& attribute) { return std::ranges::binary_search(present, attribute); });
    return entry;
}

std::vector<const SupplyList::Supply*> SupplyList::ofType(bool isBattery) const {
    std::vector<const Supply*> supplies;
    for (const Entry& entry : entries_)
        if (entry.latest && entry.latest->text("scope") != "Device" &&
            (entry.latest->text("type") == "Battery") == isBattery)
            supplies.push_back(&*entry.latest);
    return supplies;
}

std::vector<const SupplyList::Supply*> SupplyList::batteries() const {
    std::vector<const Supply*> batteries = ofType(true);
    std::erase_if(batteries, [](const Supply* battery) { return battery->number("present") == 0; });
    return batteries;
}

const SupplyList::Supply* SupplyList::onlineAdapter() const {
    const auto adapters = ofType(false);
    const auto found =
        std::ranges::find_if(adapters, [](const Supply* adapter) { return adapter->number("online") > 0; });
    return found == adapters.end() ? nullptr : *found;
}

std::optional<bool> SupplyList::isOnBattery() const {
    if (onlineAdapter() || batteries().empty())
        return false;
    if (std::ranges::any_of(ofType(false), [](const Supply* adapter) { return adapter->number("online") == 0; }))
        return true;

    // No adapter reports, so the batteries have to.
    std::optional<bool> isDraining;
    for (const Supply* battery : ofType(true)) {
        const std::string status = battery->text("status").value_or("Unknown");
        if (status == "Discharging")
            return true;
        if (status != "Unknown")
            isDraining = false;
    }
    return isDraining;
}

} // namespace kelvra

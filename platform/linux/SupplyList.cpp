#include "platform/linux/SupplyList.h"

#include "support/Numbers.h"

#include <sys/stat.h>

#include <algorithm>

namespace kelvra {

std::optional<std::string> SupplyList::Supply::text(std::string_view attribute) const {
    const auto found = values_.find(attribute);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<double> SupplyList::Supply::number(std::string_view attribute) const {
    return parseNumber<std::int64_t>(text(attribute).value_or(""));
}

SupplyList::Supply SupplyList::Supply::without(std::initializer_list<std::string_view> attributes) const {
    Supply supply = *this;
    for (const std::string_view attribute : attributes)
        if (const auto found = supply.values_.find(attribute); found != supply.values_.end())
            supply.values_.erase(found);
    return supply;
}

SupplyList::SupplyList(const Path& root, const Clock& clock, std::vector<std::string> attributes, Seconds ageLimit)
    : folder_(root / "sys/class/power_supply"), clock_(clock), attributes_(std::move(attributes)), ageLimit_(ageLimit) {
    attributes_.insert(attributes_.begin(), {"type", "scope"});
}

void SupplyList::refresh(Instant askedSince) {
    std::vector<std::string> names = entryNames(folder_);
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (const std::string& name : names) {
        // A supply that registers again is a new device, which may report other attributes, as charge after energy.
        // Neither looking at its folder nor listing it asks a driver.
        const auto identity = folderIdentity(folder_ / name);
        const auto known = std::ranges::find(names_, name);
        // A read that never returned holds the thread of its supply, and a new reader would only be held up in turn.
        if (known != names_.end() && entries_[known - names_.begin()].identity == identity)
            entries.push_back(std::move(entries_[known - names_.begin()]));
        else
            entries.push_back(entryFor(name, identity));
    }
    names_ = std::move(names);
    entries_ = std::move(entries);

    const Instant now = clock_.uptime();
    for (Entry& entry : entries_) {
        // A supply that has not yet said what it is may have said so since: a mouse is not asked a second time.
        if (!entry.isMachineSupply && !entry.isPeripheral)
            classify(entry, entry.reader->answer(entry.attributes, Instant::min(), {}));
        if (!entry.isPeripheral)
            entry.reader->ask(entry.attributes, now);
    }
    const auto deadline = std::chrono::steady_clock::now() + AttributeReader::usualPatience;
    hasAllAnswers_ = true;
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        Entry& entry = entries_[index];
        if (entry.isPeripheral)
            continue;
        const auto answer = entry.reader->answer(entry.attributes, std::max(now - ageLimit_, askedSince), deadline);
        const std::optional<Supply> previous = std::exchange(entry.latest, std::nullopt);
        if (!answer) {
            hasAllAnswers_ = false;
            continue;
        }
        Supply& supply = entry.latest.emplace();
        supply.name_ = names_[index];
        supply.time_ = answer->time;
        supply.seenAt_ = previous && previous->time_ == answer->time ? previous->seenAt_ : clock_.uptime();
        for (std::size_t attribute = 0; attribute < entry.attributes.size(); ++attribute)
            if (const auto& value = answer->texts[attribute])
                supply.values_.emplace(entry.attributes[attribute], *value);
        classify(entry, answer);
    }
}

void SupplyList::classify(Entry& entry, const std::optional<AttributeReader::Answer>& answer) {
    if (!answer)
        return;
    const auto scope = std::ranges::find(entry.attributes, "scope");
    if (scope == entry.attributes.end() || answer->texts[scope - entry.attributes.begin()] != "Device") {
        entry.isMachineSupply = true;
        return;
    }
    entry.isPeripheral = true;
    entry.latest.reset();
    entry.reader.reset();
}

SupplyList::Entry SupplyList::entryFor(const std::string& name, std::optional<FolderIdentity> identity) const {
    Entry entry{.identity = identity,
                .listing = entryNames(folder_ / name),
                .reader = std::make_unique<AttributeReader>(folder_ / name, clock_, AttributeReader::usualPatience)};
    // Only what the supply reports is asked for.
    std::ranges::copy_if(attributes_, std::back_inserter(entry.attributes), [&](const std::string& attribute) {
        return std::ranges::binary_search(entry.listing, attribute);
    });
    return entry;
}

std::optional<SupplyList::FolderIdentity> SupplyList::folderIdentity(const Path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return std::nullopt;
    return FolderIdentity{.device = status.st_dev,
                          .inode = status.st_ino,
                          .changeSeconds = status.st_ctim.tv_sec,
                          .changeNanoseconds = status.st_ctim.tv_nsec};
}

std::vector<const SupplyList::Supply*> SupplyList::ofType(bool isBattery) const {
    std::vector<const Supply*> supplies;
    for (const Entry& entry : entries_)
        if (entry.latest && (entry.latest->text("type") == "Battery") == isBattery)
            supplies.push_back(&*entry.latest);
    return supplies;
}

std::vector<std::string> SupplyList::silentBatteries() const {
    const auto listsAStore = [](const Entry& entry) {
        return std::ranges::any_of(std::array{"charge_now", "energy_now", "charge_full", "energy_full"},
                                   [&](const char* attribute) {
                                       return std::ranges::binary_search(entry.listing, std::string_view(attribute));
                                   });
    };
    std::vector<std::string> names;
    for (std::size_t index = 0; index < entries_.size(); ++index)
        if (const Entry& entry = entries_[index]; !entry.latest && !entry.isPeripheral && listsAStore(entry))
            names.push_back(names_[index]);
    return names;
}

std::vector<const SupplyList::Supply*> SupplyList::batteries() const {
    std::vector<const Supply*> batteries = ofType(true);
    std::erase_if(batteries, [](const Supply* battery) { return battery->number("present") == 0; });
    return batteries;
}

const SupplyList::Supply* SupplyList::onlineAdapter(Instant askedSince) const {
    const auto adapters = ofType(false);
    const auto found = std::ranges::find_if(adapters, [&](const Supply* adapter) {
        return adapter->time() >= askedSince && adapter->number("online") > 0;
    });
    return found == adapters.end() ? nullptr : *found;
}

std::optional<bool> SupplyList::isOnBattery(Instant askedSince) const {
    if (onlineAdapter(askedSince))
        return false;
    if (std::ranges::any_of(ofType(false), [&](const Supply* adapter) {
            return adapter->time() >= askedSince && adapter->number("online") == 0;
        }))
        return true;
    const bool hasSilentBatteries = !silentBatteries().empty();
    if (batteries().empty() && !hasSilentBatteries)
        return false;
    // A battery that has not answered may be the one that drains.
    if (hasSilentBatteries)
        return std::nullopt;

    // No adapter tells, so the batteries have to.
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

#include "KelvraCore/insights/ActivityTracker.h"

namespace kelvra {

namespace {

constexpr std::size_t ownerCacheLimit = 4096;
constexpr int updatesPerPruning = 32;
constexpr Seconds readingLifetime = 60s;
constexpr double smallestSystemPercent = 1;

double inNanoseconds(Seconds duration) {
    return duration.count() * 1e9;
}

} // namespace

/// The nanoseconds of CPU that were used between two updates.
struct ActivityTracker::Tally {
    struct Total {
        ActivityOwner owner;
        double nanoseconds = 0;
    };

    Date now;
    double intervalNanoseconds = 0;
    std::unordered_map<std::string, Total> byOwner;
    /// What the user's processes account for in each coalition.
    std::unordered_map<std::uint64_t, double> byCoalition;
    double system = 0;

    void add(const ActivityOwner& owner, double nanoseconds) {
        const auto [entry, isNew] = byOwner.try_emplace(owner.id);
        if (isNew)
            entry->second.owner = owner;
        entry->second.nanoseconds += nanoseconds;
    }

    [[nodiscard]] double percent(double nanoseconds) const { return nanoseconds / intervalNanoseconds * 100; }
};

bool ActivityTracker::wantsCoalition(std::uint64_t id, Date now) const {
    const auto found = coalitionReadings_.find(id);
    return found == coalitionReadings_.end() || found->second.isBusy ||
           now - found->second.date >= quietCoalitionInterval;
}

bool ActivityTracker::isQuiet(const CoalitionSample& coalition, Date now) const {
    const Reading* old = readingBefore(coalition, now);
    return old &&
           static_cast<double>(coalition.cpuNanoseconds - old->cpuNanoseconds) < inNanoseconds(now - old->date) / 200;
}

std::optional<std::vector<AppActivity>> ActivityTracker::update(const std::vector<ProcessSample>& processes,
                                                                const std::vector<CoalitionSample>& coalitions,
                                                                std::optional<CPULoad> load, Date now,
                                                                const LeaderLookup& coalitionLeader) {
    std::optional<std::vector<AppActivity>> result;
    if (previous_ && now > previous_->date) {
        Tally tally{.now = now, .intervalNanoseconds = inNanoseconds(now - previous_->date)};
        for (const ProcessSample& process : processes)
            count(process, tally);
        for (const CoalitionSample& coalition : coalitions)
            count(coalition, coalitionLeader, tally);
        result = rows(tally, load);
    }

    for (const ProcessSample& process : processes)
        processReadings_[{process.pid, process.startTime}] = {now, process.cpuNanoseconds};
    for (const CoalitionSample& coalition : coalitions) {
        const bool isBusy = !result || !isQuiet(coalition, now);
        coalitionReadings_[coalition.id] = {{now, coalition.cpuNanoseconds}, isBusy};
    }
    if (result && ++updates_ % updatesPerPruning == 0)
        forgetOldReadings(now);
    previous_ = {now, load};
    return result;
}

void ActivityTracker::count(const ProcessSample& process, Tally& tally) {
    const auto used = static_cast<double>(usedNanoseconds(process));
    if (used == 0)
        return;
    tally.add(ownerOf(process.path), used);
    if (process.coalition)
        tally.byCoalition[*process.coalition] += used;
}

void ActivityTracker::count(const CoalitionSample& coalition, const LeaderLookup& coalitionLeader, Tally& tally) {
    const double used = unattributedNanoseconds(coalition, tally);
    if (used < tally.intervalNanoseconds / 100)
        return;
    if (const auto path = coalitionLeader(coalition.id))
        tally.add(ownerOf(*path), used);
    else
        tally.system += used;
}

void ActivityTracker::forgetOldReadings(Date now) {
    const auto isOld = [&](const auto& entry) { return now - entry.second.date >= readingLifetime; };
    std::erase_if(processReadings_, isOld);
    std::erase_if(coalitionReadings_, isOld);
}

std::uint64_t ActivityTracker::usedNanoseconds(const ProcessSample& process) const {
    const auto found = processReadings_.find({process.pid, process.startTime});
    if (found == processReadings_.end())
        return process.isNew ? process.cpuNanoseconds : 0;
    // A reading from before the process was last skipped spans more than this interval.
    const Reading& old = found->second;
    return old.date == previous_->date && process.cpuNanoseconds > old.cpuNanoseconds
               ? process.cpuNanoseconds - old.cpuNanoseconds
               : 0;
}

double ActivityTracker::unattributedNanoseconds(const CoalitionSample& coalition, const Tally& tally) const {
    const Reading* old = readingBefore(coalition, tally.now);
    if (!old)
        return 0;
    const auto used = static_cast<double>(coalition.cpuNanoseconds - old->cpuNanoseconds);
    const auto own = tally.byCoalition.find(coalition.id);
    const bool hasOwn = own != tally.byCoalition.end();
    if (old->date == previous_->date)
        return used - (hasOwn ? own->second : 0);
    // Of a longer span only the average rate is known, and that may be the very time already counted per process.
    return hasOwn ? 0 : tally.intervalNanoseconds * (used / inNanoseconds(tally.now - old->date));
}

/// Null unless there is a reading from which both time and the counter have moved forward.
const ActivityTracker::Reading* ActivityTracker::readingBefore(const CoalitionSample& coalition, Date now) const {
    const auto found = coalitionReadings_.find(coalition.id);
    if (found == coalitionReadings_.end())
        return nullptr;
    const Reading& old = found->second;
    return now > old.date && coalition.cpuNanoseconds >= old.cpuNanoseconds ? &old : nullptr;
}

const ActivityOwner& ActivityTracker::ownerOf(const std::string& path) {
    if (const auto found = owners_.find(path); found != owners_.end())
        return found->second;
    if (owners_.size() > ownerCacheLimit)
        owners_.clear();
    return owners_[path] = ActivityOwner::ofExecutable(path);
}

std::vector<AppActivity> ActivityTracker::rows(const Tally& tally, std::optional<CPULoad> load) const {
    std::vector<AppActivity> rows;
    rows.reserve(tally.byOwner.size() + 1);
    double attributedPercent = 0;
    for (const auto& [id, total] : tally.byOwner) {
        rows.push_back(AppActivity::of(total.owner, tally.percent(total.nanoseconds), cores_));
        attributedPercent += rows.back().cpuPercent;
    }

    // The system also answers for whatever the machine did beyond all processes and coalitions.
    double systemPercent = tally.percent(tally.system);
    if (const auto busy = load && previous_->load ? load->busyFractionSince(*previous_->load) : std::nullopt)
        systemPercent = std::max(systemPercent, *busy * cores_ * 100 - attributedPercent);
    if (systemPercent >= smallestSystemPercent)
        rows.push_back(AppActivity::of({.id = AppActivity::systemID, .name = "macOS"}, systemPercent, cores_));

    std::ranges::stable_sort(rows, std::greater(), &AppActivity::cpuPercent);
    return rows;
}

} // namespace kelvra

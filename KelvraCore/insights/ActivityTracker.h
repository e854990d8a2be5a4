#pragma once

#include "KelvraCore/insights/AppActivity.h"
#include "KelvraCore/insights/CPULoad.h"
#include "KelvraCore/insights/ProcessReader.h"
#include "support/Date.h"

namespace kelvra {

/// Turns successive readings of processes and coalitions into the CPU use of their owners.
class ActivityTracker final {
public:
    /// A coalition's id to the executable of its leader.
    using LeaderLookup = std::function<std::optional<std::string>(std::uint64_t)>;

    /// How long a quiet coalition goes unread.
    static constexpr Seconds quietCoalitionInterval = 10s;

    explicit ActivityTracker(int cores) : cores_(cores) {}

    [[nodiscard]] bool wantsCoalition(std::uint64_t id, Date now) const;
    /// Whether it has used less than 0.5 % of a core since it was last read.
    [[nodiscard]] bool isQuiet(const CoalitionSample& coalition, Date now) const;

    /// Busiest first. Empty on the first update, and when `now` is not later than the previous one.
    std::optional<std::vector<AppActivity>> update(const std::vector<ProcessSample>& processes,
                                                   const std::vector<CoalitionSample>& coalitions,
                                                   std::optional<CPULoad> load, Date now,
                                                   const LeaderLookup& coalitionLeader);

private:
    struct Update {
        Date date;
        std::optional<CPULoad> load;
    };

    struct Reading {
        Date date;
        std::uint64_t cpuNanoseconds = 0;
    };

    struct CoalitionReading : Reading {
        bool isBusy = true;
    };

    struct ProcessKey {
        std::int32_t pid = 0;
        std::uint64_t startTime = 0;

        bool operator==(const ProcessKey&) const = default;
    };

    struct ProcessKeyHash {
        std::size_t operator()(const ProcessKey& key) const noexcept { return key.startTime * 4'194'319 + key.pid; }
    };

    struct Tally;

    void count(const ProcessSample& process, Tally& tally);
    void count(const CoalitionSample& coalition, const LeaderLookup& coalitionLeader, Tally& tally);
    void forgetOldReadings(Date now);

    [[nodiscard]] std::uint64_t usedNanoseconds(const ProcessSample& process) const;
    [[nodiscard]] double unattributedNanoseconds(const CoalitionSample& coalition, const Tally& tally) const;
    [[nodiscard]] const Reading* readingBefore(const CoalitionSample& coalition, Date now) const;
    [[nodiscard]] const ActivityOwner& ownerOf(const std::string& path);
    [[nodiscard]] std::vector<AppActivity> rows(const Tally& tally, std::optional<CPULoad> load) const;

    int cores_;
    std::unordered_map<std::string, ActivityOwner> owners_;
    std::optional<Update> previous_;
    std::unordered_map<ProcessKey, Reading, ProcessKeyHash> processReadings_;
    std::unordered_map<std::uint64_t, CoalitionReading> coalitionReadings_;
    std::uint64_t updates_ = 0;
};

} // namespace kelvra

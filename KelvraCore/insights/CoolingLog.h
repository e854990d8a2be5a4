#pragma once

#include "KelvraCore/insights/CoolingComparison.h"
#include "KelvraCore/insights/CoolingSample.h"
#include "support/RawValues.h"
#include "support/locale/Calendar.h"

#include <cstdint>
#include <vector>

namespace kelvra {

/// What cooling health has learned: how warm the CPU ran and how fast the fans turned, by day, load and controller.
struct CoolingLog {
    enum class LoadKind { watts, cpuShare };

    /// The totals of one day, band and controller.
    struct Entry {
        /// The start of the calendar day.
        Date day;
        /// The load divided by the band width, rounded down.
        std::int64_t band = 0;
        /// A `CoolingController::key()`.
        std::string controller;
        std::int64_t minutes = 0;
        double riseTotal = 0;
        double rpmTotal = 0;
        /// The minutes that had a fan speed.
        std::int64_t rpmMinutes = 0;

        [[nodiscard]] double averageRise() const;
        [[nodiscard]] std::optional<double> averageRPM() const;

        bool operator==(const Entry&) const = default;
    };

    static constexpr int retentionDays = 120;
    static constexpr int learningDays = 14;
    /// Today included.
    static constexpr int recentDays = 7;
    static constexpr int minimumRecentDays = 3;
    static constexpr int minimumUsualDays = 7;
    /// What a band needs in each period to be compared, and a day to count.
    static constexpr int minimumBandMinutes = 10;
    static constexpr int minimumOverlapMinutes = 60;

    std::optional<LoadKind> loadKind;
    std::vector<Entry> entries;

    [[nodiscard]] static constexpr double bandWidth(LoadKind kind) { return kind == LoadKind::watts ? 5 : 10; }

    /// Also drops the days past retention. A change of `kind` discards everything learned.
    void add(const CoolingSample& sample, LoadKind kind, const Calendar& calendar);

    /// Empty until enough has been learned under the controller.
    [[nodiscard]] std::optional<CoolingComparison> comparison(const CoolingController& controller, Date now,
                                                              const Calendar& calendar) const;
    [[nodiscard]] int daysCollected(const CoolingController& controller, int minimumMinutes) const;
    [[nodiscard]] bool hasLearnedOtherCurve(const CoolingController& controller) const;

    bool operator==(const CoolingLog&) const = default;
};

template <>
struct RawValues<CoolingLog::LoadKind> {
    static constexpr std::array texts{"watts", "cpuShare"};
};

} // namespace kelvra

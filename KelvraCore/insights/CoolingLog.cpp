/*
 * Files one-minute samples as totals by day, load band and controller, and compares the latest
 * days with the older ones. Means are worked out only on reading: the entries of one controller
 * are added up into two periods, the bands found in both are paired, and their differences are
 * averaged. Comparing band by band keeps a week of heavier work from passing for a week of worse
 * cooling.
 */
#include "KelvraCore/insights/CoolingLog.h"

#include "support/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace kelvra {

namespace {

/// Below this the fans are as good as stopped, and a ratio of speeds says nothing.
constexpr double slowestComparableRPM = 100;

/// Entries added up. Minutes are doubles here because a file may hold counts whose sum no integer can.
struct Period {
    struct Band {
        double minutes = 0;
        double rise = 0;
        double rpmMinutes = 0;
        double rpm = 0;
    };

    // Sums over all bands, so ten minutes spread over several loads are enough for a day to count.
    std::map<Date, double> minutesByDay;
    std::map<std::int64_t, Band> bands;

    void add(const CoolingLog::Entry& entry) {
        minutesByDay[entry.day] += static_cast<double>(entry.minutes);
        Band& band = bands[entry.band];
        band.minutes += static_cast<double>(entry.minutes);
        band.rise += entry.riseTotal;
        band.rpmMinutes += static_cast<double>(entry.rpmMinutes);
        band.rpm += entry.rpmTotal;
    }

    [[nodiscard]] int daysWith(int minimumMinutes) const {
        return static_cast<int>(
            std::ranges::count_if(minutesByDay, [&](const auto& day) { return day.second >= minimumMinutes; }));
    }
};

/// A mean over bands, weighted by their minutes.
class Change final {
public:
    void add(double change, double minutes) {
        sum_ += change * minutes;
        minutes_ += minutes;
    }

    // The minimum is above zero, so this also keeps the division from meeting zero minutes. A sum
    // that is infinite or not a number gives no mean.
    [[nodiscard]] std::optional<double> mean() const {
        if (minutes_ < CoolingLog::minimumOverlapMinutes || !std::isfinite(sum_))
            return std::nullopt;
        return sum_ / minutes_;
    }

private:
    double sum_ = 0;
    double minutes_ = 0;
};

struct Changes {
    Change rise;
    Change rpm;

    void add(const Period::Band& recent, const Period::Band& usual) {
        // The shorter side sets the weight: 30 recent minutes at a mean rise of 10 against 200
        // usual ones at 8 add a change of 2 with weight 30.
        const double minutes = std::min(recent.minutes, usual.minutes);
        if (minutes < CoolingLog::minimumBandMinutes)
            return;
        rise.add(recent.rise / recent.minutes - usual.rise / usual.minutes, minutes);
        // Speeds need their own check, as a band can have plenty of minutes but few with a fan
        // reading. Its rise has been counted by then.
        if (std::min(recent.rpmMinutes, usual.rpmMinutes) < CoolingLog::minimumBandMinutes)
            return;
        // A mean of 2400 against the usual 2000 gives 0.2. Slow usual speeds are left out because
        // the ratio would blow up near zero.
        if (const double usualRPM = usual.rpm / usual.rpmMinutes; usualRPM >= slowestComparableRPM)
            rpm.add(recent.rpm / recent.rpmMinutes / usualRPM - 1, minutes);
    }
};

// Stops at the largest value, since overflow of a signed integer is undefined.
void countMinute(std::int64_t& minutes) {
    if (minutes < std::numeric_limits<std::int64_t>::max())
        ++minutes;
}

} // namespace

double CoolingLog::Entry::averageRise() const {
    return riseTotal / static_cast<double>(std::max<std::int64_t>(minutes, 1));
}

std::optional<double> CoolingLog::Entry::averageRPM() const {
    return rpmMinutes > 0 ? std::optional(rpmTotal / static_cast<double>(rpmMinutes)) : std::nullopt;
}

void CoolingLog::add(const CoolingSample& sample, LoadKind kind, const Calendar& calendar) {
    // Also true for the first sample, when no kind is set. Bands of watts and of percent share the
    // same numbers, so entries of both kinds must not stand in one log.
    if (loadKind != kind)
        *this = {.loadKind = kind};

    const Date day = calendar.startOfDay(sample.date);
    // With bands 5 W wide, 23 W gives 4.6 and so band 4, which covers 20 W up to just under 25 W.
    const std::int64_t band = roundedToInteger(std::floor(sample.load / bandWidth(kind)));
    const std::string key = sample.controller.key();
    auto entry = std::ranges::find_if(
        entries, [&](const Entry& each) { return each.day == day && each.band == band && each.controller == key; });
    if (entry == entries.end())
        entry = entries.insert(entry, {.day = day, .band = band, .controller = key});

    countMinute(entry->minutes);
    entry->riseTotal += sample.rise;
    // One speed that is not a number would make the total, and with it the whole log, impossible to save.
    if (sample.fanRPM && std::isfinite(*sample.fanRPM)) {
        countMinute(entry->rpmMinutes);
        entry->rpmTotal += *sample.fanRPM;
    }

    // Counted from the sample's day. The day exactly `retentionDays` earlier is kept.
    const Date cutoff = calendar.addingDays(-retentionDays, day).value_or(day);
    std::erase_if(entries, [&](const Entry& each) { return each.day < cutoff; });
}

std::optional<CoolingComparison> CoolingLog::comparison(const CoolingController& controller, Date now,
                                                        const Calendar& calendar) const {
    // Today and the six days before it, hence 1 - 7 = -6.
    const auto recentStart = calendar.addingDays(1 - recentDays, calendar.startOfDay(now));
    if (!recentStart)
        return std::nullopt;
    const std::string key = controller.key();
    Period recent;
    Period usual;
    for (const Entry& entry : entries)
        if (entry.controller == key)
            (entry.day >= *recentStart ? recent : usual).add(entry);

    Changes changes;
    // A load seen in only one period has nothing to stand against and is skipped.
    for (const auto& [band, totals] : recent.bands)
        if (const auto found = usual.bands.find(band); found != usual.bands.end())
            changes.add(totals, found->second);

    const auto riseChange = changes.rise.mean();
    const int recentCount = recent.daysWith(minimumBandMinutes);
    const int usualCount = usual.daysWith(minimumBandMinutes);
    // The rise is required, while the change in fan speed may stay empty in a valid comparison.
    if (!riseChange || recentCount < minimumRecentDays || usualCount < minimumUsualDays)
        return std::nullopt;
    return CoolingComparison{
        .riseChange = *riseChange, .rpmChange = changes.rpm.mean(), .recentDays = recentCount, .usualDays = usualCount};
}

int CoolingLog::daysCollected(const CoolingController& controller, int minimumMinutes) const {
    const std::string key = controller.key();
    Period all;
    for (const Entry& entry : entries)
        if (entry.controller == key)
            all.add(entry);
    return all.daysWith(minimumMinutes);
}

bool CoolingLog::hasLearnedOtherCurve(const CoolingController& controller) const {
    const std::string key = controller.key();
    // A single entry is enough, however few minutes it holds.
    return std::ranges::any_of(entries, [&](const Entry& entry) {
        return entry.controller != key && entry.controller != CoolingController::macOSKey;
    });
}

} // namespace kelvra

/*
 * Feeds each machine sample to a recorder of hot moments and to a sampler of cooling behaviour,
 * and collects what they yield in insights_. Each change sets insightsChanged_, which saveInsights
 * clears only after the file is written. A recorded moment is saved at once, whereas cooling
 * samples wait until an hour has passed since the last save. load replaces insights_ as a whole,
 * so it belongs before the first sample.
 */
#include "Kelvra/model/InsightKeeper.h"

#include "Kelvra/model/ThermalStatus.h"
#include "support/locale/Calendar.h"

#include <fmt/core.h>

#include <cmath>

namespace kelvra {

namespace {

constexpr Seconds saveInterval = 1h;

} // namespace

InsightKeeper::InsightKeeper(Path file, const Clock& clock, Logger log)
    : file_(std::move(file), clock), clock_(clock), log_(std::move(log)), lastInsightsSave_(clock.uptime()) {}

// The result is kept under a key of controller, number of log entries and whole hours since the
// epoch, so repeated calls within an hour cost little. At 7199 s the hour is 1 and at 7200 s it is
// 2, which forces a new calculation even without new entries.
std::optional<CoolingComparison> InsightKeeper::comparison(const CoolingSettings& settings) const {
    const CoolingController controller = learningController(settings).value_or(CoolingController::macOS());
    const Date now = clock_.now();
    const auto hour = roundedToInteger(std::trunc(now.time_since_epoch() / 1h));
    std::string key = fmt::format("{}|{}|{}", controller.key(), insights_.cooling.entries.size(), hour);
    if (key != comparisonCache_.key)
        comparisonCache_ = {std::move(key), insights_.cooling.comparison(controller, now, Calendar::current())};
    return comparisonCache_.value;
}

void InsightKeeper::load() {
    auto [insights, setAside, problem] = file_.loadReportingProblems();
    insights_ = std::move(insights);
    if (problem)
        log_.error(fmt::format("Insights file unreadable, moved to {}: {}",
                               setAside ? setAside->filename().string() : "nowhere", *problem));
}

void InsightKeeper::recordCoolingSample(const MachineSample& sample,
                                        const std::optional<CoolingController>& controller) {
    using Throttling = HotMomentRecorder::Throttling;
    const auto throttling = isThrottling(sample.thermalState) ? Throttling::yes : Throttling::no;
    if (const auto moment = hotMoments_.update(sample.snapshot, throttling)) {
        insights_.add(*moment);
        insightsChanged_ = true;
        saveInsights();
    }
    learnCooling(sample, controller);
}

void InsightKeeper::learnCooling(const MachineSample& sample, const std::optional<CoolingController>& controller) {
    const auto& watts = sample.snapshot.systemPower;
    // System power is preferred. The processor's share stands in only when power is missing, and
    // with neither the sampler is still called, with an empty load.
    const auto load = !watts && sample.cpuLoad ? cpuShare_.update(*sample.cpuLoad) : watts;
    const auto cooling = coolingSampler_.add(sample.snapshot, load, controller);
    if (!cooling)
        return;
    // The kind goes into the log with the sample, because watts and processor shares are different
    // scales.
    const auto kind = watts ? CoolingLog::LoadKind::watts : CoolingLog::LoadKind::cpuShare;
    insights_.cooling.add(*cooling, kind, Calendar::current());
    insightsChanged_ = true;
    log_.debug(fmt::format("Cooling sample: load {:.1f}, rise {:.1f}", cooling->load, cooling->rise));
    // Uptime is compared, not the date, so setting the clock neither hastens nor delays a save.
    if (clock_.uptime() - lastInsightsSave_ >= saveInterval)
        saveInsights();
}

void InsightKeeper::clearHotMoments() {
    insights_.clearMoments();
    insightsChanged_ = true;
    saveInsights();
}

void InsightKeeper::saveInsights() {
    if (!insightsChanged_)
        return;
    try {
        file_.save(insights_);
        // Reached only when the save has not thrown. After a failure the flag and the old time
        // both stay, so once the hour is over each further cooling sample tries again.
        insightsChanged_ = false;
        lastInsightsSave_ = clock_.uptime();
    } catch (const std::exception& error) {
        log_.error(fmt::format("Saving insights failed: {}", error.what()));
    }
}

} // namespace kelvra

/*
 * Samples the CPU use of apps through the monitor's actor, and passes each result to the hot
 * moments and, while a view watches, to the top apps and the busy share. The periodic caller asks
 * isDue before it awaits sampleActivity. When the last watcher leaves, the shown values are
 * cleared.
 */
#include "Kelvra/model/ActivitySampler.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

constexpr Seconds watchedInterval = 3.5s;
constexpr Seconds hotMomentInterval = 10s;
/// An average over more than this says little about what is busy now, so measuring starts afresh.
constexpr Seconds resetGap = 30s;
constexpr std::size_t topAppCount = 5;

} // namespace

ActivitySampler::ActivitySampler(ProcessTable& processes, Clock& clock, Queue& mainQueue, HotMomentRecorder& hotMoments,
                                 Logger log)
    : clock_(clock), hotMoments_(hotMoments), log_(std::move(log)),
      monitor_(clock, mainQueue, "kelvra-activity", std::ref(processes)) {}

Subscription ActivitySampler::watch() {
    if (++activityWatchers_ == 1) {
        // Without a last sample its age counts as the maximum, which exceeds resetGap, so the
        // monitor is reset first.
        lastActivitySample_.reset();
        sampleActivity();
    }
    return Subscription(lifetime_.guarding([this] {
        if (--activityWatchers_ == 0)
            publish({}, std::nullopt);
    }));
}

bool ActivitySampler::isDue() const {
    if (activityWatchers_ > 0)
        return sinceLastSample() >= watchedInterval;
    return hotMoments_.wantsActivity() && sinceLastSample() >= hotMomentInterval;
}

Task<> ActivitySampler::sampleActivity() {
    if (sinceLastSample() > resetGap)
        monitor_.call(&ActivityMonitor::reset);
    // Set before the wait, so that isDue counts from the start of a sample, and one without a
    // result uses up the interval too.
    lastActivitySample_ = clock_.uptime();
    const Date now = clock_.now();
    const auto apps = co_await monitor_.call(&ActivityMonitor::sample, now);
    if (!apps)
        co_return;
    // The last watcher may have left during the wait, and showing now would bring back what that
    // cleared.
    if (activityWatchers_ > 0)
        show(*apps);
    hotMoments_.record(*apps);
    log_.debug(fmt::format("Sampled app activity ({} visible view(s), hot moment: {})", activityWatchers_,
                           hotMoments_.wantsActivity()));
}

void ActivitySampler::show(const std::vector<AppActivity>& apps) {
    double busy = 0;
    for (const AppActivity& app : apps)
        busy += app.shareOfMac;
    // Shares of 70 and 45 add up to 115 and give 100. Apps beyond the top five count too.
    publish({apps.begin(), apps.begin() + std::min(apps.size(), topAppCount)}, std::min(busy, 100.0));
}

void ActivitySampler::publish(std::vector<AppActivity> topApps, std::optional<double> cpuBusy) {
    const bool appsDiffer = topApps != topApps_;
    const bool busyDiffers = cpuBusy != cpuBusy_;
    // Both values are stored before either signal, so that a slot never sees a mixed pair.
    topApps_ = std::move(topApps);
    cpuBusy_ = cpuBusy;
    if (appsDiffer)
        Q_EMIT topAppsChanged();
    if (busyDiffers)
        Q_EMIT cpuBusyChanged();
}

Seconds ActivitySampler::sinceLastSample() const {
    return lastActivitySample_ ? clock_.uptime() - *lastActivitySample_ : Seconds::max();
}

} // namespace kelvra

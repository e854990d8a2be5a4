#pragma once

#include "Kelvra/services/Actor.h"
#include "KelvraCore/insights/ActivityMonitor.h"
#include "KelvraCore/insights/HotMomentRecorder.h"
#include "platform/Logger.h"

#include <QObject>

namespace kelvra {

/// Finds out which apps use the CPU. That is costly, so it is done seldom, and only while a view watches or a hot
/// moment needs its culprits.
class ActivitySampler final : public QObject {
    Q_OBJECT

public:
    ActivitySampler(ProcessTable& processes, Clock& clock, Queue& mainQueue, HotMomentRecorder& hotMoments, Logger log);

    [[nodiscard]] const std::vector<AppActivity>& topApps() const { return topApps_; }
    [[nodiscard]] std::optional<double> cpuBusy() const { return cpuBusy_; }

    /// The first watcher starts a sample at once, and the last one takes the results with it.
    Subscription watch();
    [[nodiscard]] bool isDue() const;
    Task<> sampleActivity();

Q_SIGNALS:
    void topAppsChanged();
    void cpuBusyChanged();

private:
    void show(const std::vector<AppActivity>& apps);
    void publish(std::vector<AppActivity> topApps, std::optional<double> cpuBusy);
    [[nodiscard]] Seconds sinceLastSample() const;

    const Clock& clock_;
    HotMomentRecorder& hotMoments_;
    Logger log_;
    int activityWatchers_ = 0;
    std::optional<Instant> lastActivitySample_;
    std::vector<AppActivity> topApps_;
    std::optional<double> cpuBusy_;
    Actor<ActivityMonitor> monitor_;
    Lifetime lifetime_;
};

} // namespace kelvra

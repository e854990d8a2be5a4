#pragma once

#include "Kelvra/model/MachineSample.h"
#include "KelvraCore/control/CoolingSettings.h"
#include "KelvraCore/insights/CPUShareMeter.h"
#include "KelvraCore/insights/CoolingSampler.h"
#include "KelvraCore/insights/HotMomentRecorder.h"
#include "KelvraCore/insights/InsightsFile.h"
#include "platform/Clock.h"
#include "platform/Logger.h"

namespace kelvra {

/// Gathers the hot moments and the cooling log, and keeps their file. It writes when a moment ends, and otherwise at
/// most hourly.
class InsightKeeper final {
public:
    InsightKeeper(Path file, const Clock& clock, Logger log);

    [[nodiscard]] const InsightsData& insights() const { return insights_; }
    [[nodiscard]] const HotMomentRecorder& hotMoments() const { return hotMoments_; }
    [[nodiscard]] HotMomentRecorder& hotMoments() { return hotMoments_; }
    /// Under the settings' curve in Curve mode, and otherwise under macOS. Cheap enough to ask while drawing.
    [[nodiscard]] std::optional<CoolingComparison> comparison(const CoolingSettings& settings) const;

    void load();
    /// `controller` is who has been cooling since the last sample; empty when nothing can be learned from it.
    void recordCoolingSample(const MachineSample& sample, const std::optional<CoolingController>& controller);
    void clearHotMoments();
    /// Writes what has changed. After a failure, which is logged, the next call tries again.
    void saveInsights();

private:
    struct CachedComparison {
        std::string key;
        std::optional<CoolingComparison> value;
    };

    void learnCooling(const MachineSample& sample, const std::optional<CoolingController>& controller);

    InsightsFile file_;
    const Clock& clock_;
    Logger log_;
    InsightsData insights_;
    HotMomentRecorder hotMoments_;
    CoolingSampler coolingSampler_;
    CPUShareMeter cpuShare_;
    bool insightsChanged_ = false;
    Instant lastInsightsSave_;
    mutable CachedComparison comparisonCache_;
};

} // namespace kelvra

#pragma once

#include "KelvraCore/insights/AppActivity.h"
#include "KelvraCore/insights/HotMoment.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"

#include <map>

namespace kelvra {

/// Follows the ticks and notices when the Mac runs hot, for how long, and because of whom.
class HotMomentRecorder final {
public:
    enum class Throttling { no, yes };

    /// Heat that does not last this long leaves no trace.
    static constexpr Seconds sustain = 30s;
    /// A moment ends after this long without heat.
    static constexpr Seconds coolDown = 120s;
    /// A longer pause between two ticks ends a moment too.
    static constexpr Seconds maximumGap = 300s;

    /// Call once a tick. Returns the moment that this tick finishes, if any.
    std::optional<HotMoment> update(const HardwareSnapshot& snapshot, Throttling throttling);
    /// Counts one activity sample towards the culprits. Does nothing unless `wantsActivity()`.
    void record(const std::vector<AppActivity>& activities);

    [[nodiscard]] bool wantsActivity() const { return draft_ && !draft_->coolSince; }
    /// The open moment with its culprits so far, once it has lasted `sustain`.
    [[nodiscard]] std::optional<HotMoment> inProgress() const;

private:
    struct Draft {
        HotMoment moment;
        std::optional<Date> coolSince;
        /// By id, with the sum of all samples as the share.
        std::map<std::string, HotMoment::Culprit> usage;
        int activitySamples = 0;

        [[nodiscard]] bool isConfirmed() const { return moment.duration() >= sustain; }
        [[nodiscard]] std::vector<HotMoment::Culprit> culprits() const;
    };

    void heat(const HardwareSnapshot& snapshot, Seconds throttled);
    [[nodiscard]] std::optional<HotMoment> cool(Date now);
    [[nodiscard]] std::optional<HotMoment> finish();

    std::optional<Draft> draft_;
    Date lastUpdate_;
};

} // namespace kelvra

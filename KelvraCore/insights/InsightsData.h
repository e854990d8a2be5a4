#pragma once

#include "KelvraCore/insights/CoolingLog.h"
#include "KelvraCore/insights/HotMoment.h"

namespace kelvra {

/// All that the app remembers about the Mac from one launch to the next.
struct InsightsData {
    /// The format that is written, and the newest that is read.
    static constexpr int currentVersion = 1;
    static constexpr Seconds momentRetention = 30 * 24h;

    /// Newest first.
    std::vector<HotMoment> moments;
    CoolingLog cooling;

    /// Also drops the moments that ended more than `momentRetention` before this one.
    void add(HotMoment moment);
    void clearMoments() { moments.clear(); }

    /// Throws `DecodingError`, also for a newer version.
    [[nodiscard]] static InsightsData fromJSON(std::string_view text);
    /// Throws `std::domain_error` for a number that is not finite, which could not be read back.
    [[nodiscard]] std::string toJSON() const;

    bool operator==(const InsightsData&) const = default;
};

} // namespace kelvra

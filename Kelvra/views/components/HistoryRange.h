#pragma once

#include "Kelvra/services/Translation.h"
#include "support/Date.h"
#include "support/RawValues.h"

namespace kelvra {

/// How far back the history sheet looks.
enum class HistoryRange { tenMinutes, hour };

template <>
struct RawValues<HistoryRange> {
    static constexpr std::array texts{"tenMinutes", "hour"};
};

[[nodiscard]] inline QString label(HistoryRange range) {
    return range == HistoryRange::tenMinutes ? localized("10 Minutes") : localized("1 Hour");
}

[[nodiscard]] constexpr Seconds seconds(HistoryRange range) {
    return range == HistoryRange::tenMinutes ? 10min : 60min;
}

/// From one mark of the time axis to the next.
[[nodiscard]] constexpr Seconds axisStride(HistoryRange range) {
    return range == HistoryRange::tenMinutes ? 2min : 10min;
}

} // namespace kelvra

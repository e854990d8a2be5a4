#pragma once

namespace kelvra {

/// In mebibytes.
struct MemoryInUse {
    double resident = 0;
    double heap = 0;
};

struct DayMemory {
    MemoryInUse atHour2;
    MemoryInUse atHour24;
};

/// Runs the whole app in this process for 24 hours of a manual clock, with Smart Curve in control. Every quarter of an
/// hour it opens and closes each page, the history sheet, the panel and each tab of Settings. Starts Qt, so it can be
/// called only once. Throws `std::runtime_error`.
[[nodiscard]] DayMemory liveThroughADay();

} // namespace kelvra

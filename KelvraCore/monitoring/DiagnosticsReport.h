#pragma once

#include "support/Date.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvra {

class HardwareMonitor;

/// The plain text that a user sends with a problem report.
struct DiagnosticsReport {
    struct Detail {
        std::string label;
        std::string value;

        bool operator==(const Detail&) const = default;
    };

    /// Takes a snapshot and walks the SMC's keys, so it belongs on the monitor's thread. It never fails: what cannot be
    /// read says so in the text. The caller has already taken everything private out of the details and the log.
    [[nodiscard]] static std::string make(HardwareMonitor& monitor, const std::optional<std::string>& appVersion,
                                          const std::vector<Detail>& details, const std::vector<std::string>& log,
                                          Date now);
};

} // namespace kelvra

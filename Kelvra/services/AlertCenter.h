#pragma once

#include "Kelvra/services/Preferences.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"

namespace kelvra {

/// Notifies the user when the processor or the battery has stayed hot. Its only time is that of the snapshots.
class AlertCenter final {
public:
    /// How long the heat must last before the first alert.
    static constexpr Seconds sustain = 30s;
    /// The least time between two alerts of one kind.
    static constexpr Seconds cooldown = 900s;
    /// In °C.
    static constexpr double batteryLimit = 45;

    /// A bundle without an identifier cannot post notifications.
    AlertCenter(NotificationCenter& notifications, const Bundle& bundle);

    void evaluate(const HardwareSnapshot& snapshot, const Preferences& preferences);

private:
    /// The timing of one kind of alert.
    struct Watch {
        std::optional<Date> since;
        Date lastSent = distantPast;

        /// True when an alert is due, which then counts as sent.
        [[nodiscard]] bool advance(double celsius, double limit, Date now);
    };

    void post(const Notification& notification);

    NotificationCenter& notifications_;
    bool canPost_;
    Watch processor_;
    Watch battery_;
};

} // namespace kelvra

#pragma once

#include "support/Date.h"

#include <optional>
#include <string>

namespace kelvra {

/// The days of one time zone, which are not all 24 hours long.
class Calendar final {
public:
    /// The user's time zone as it is now.
    [[nodiscard]] static Calendar current();
    /// A zone by its name, such as "Europe/Berlin".
    explicit Calendar(std::string timeZone) : timeZone_(std::move(timeZone)) {}

    [[nodiscard]] const std::string& timeZone() const { return timeZone_; }

    /// The date itself where it lies beyond the calendar's reach.
    [[nodiscard]] Date startOfDay(Date date) const;
    /// The same time of day so many days later; empty beyond the calendar's reach.
    [[nodiscard]] std::optional<Date> addingDays(int days, Date date) const;

private:
    std::string timeZone_;
};

} // namespace kelvra

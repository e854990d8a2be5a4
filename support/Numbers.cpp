#include "support/Numbers.h"

#include <fmt/core.h>

#include <cmath>
#include <limits>

namespace kelvra {

std::int64_t roundedToInteger(double value) {
    using Limits = std::numeric_limits<std::int64_t>;
    if (std::isnan(value))
        return 0;
    if (value >= 0x1p63)
        return Limits::max();
    if (value <= -0x1p63)
        return Limits::min();
    return static_cast<std::int64_t>(std::round(value));
}

int roundedToInt(double value) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(roundedToInteger(value), Limits::min(), Limits::max()));
}

std::string shortestDecimal(double value) {
    if (std::isnan(value))
        return "nan";
    std::string text = fmt::format("{}", value);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

} // namespace kelvra

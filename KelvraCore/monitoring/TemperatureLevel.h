#pragma once

namespace kelvra {

/// How a temperature compares with what is normal for its part, from the mildest to the worst.
enum class TemperatureLevel { cool, warm, hot, critical };

} // namespace kelvra

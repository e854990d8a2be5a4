#pragma once

namespace kelvra {

/// What the app logs under, and so what the diagnostics report collects.
inline constexpr const char* logSubsystem = "kelvra-app";

} // namespace kelvra

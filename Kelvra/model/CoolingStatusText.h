#pragma once

#include "KelvraCore/control/FanControlEngine.h"

namespace kelvra {

/// Who has the fans, and why, for the log and the diagnostics report.
[[nodiscard]] std::string coolingStatusText(const FanControlEngine::State& state);

} // namespace kelvra

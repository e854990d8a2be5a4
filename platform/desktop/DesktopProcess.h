#pragma once

#include "platform/desktop/DesktopServices.h"

namespace kelvra {

/// The frame of a `main`: sets up Qt and the desktop's services, and returns what `run` returns. Where the edition is
/// running already, that one is asked to reopen instead. A failure to start is printed, and gives a status of 1.
[[nodiscard]] int runOnDesktop(int argc, char** argv, const Edition& edition,
                               const std::function<int(DesktopServices&)>& run);

} // namespace kelvra

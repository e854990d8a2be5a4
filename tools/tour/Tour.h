#pragma once

#include "Kelvra/entry/SimulatedMachine.h"

namespace kelvra {

/// Launches the app on the simulated Mac and works it with mouse and keyboard, from installing the helper to quitting.
/// Tells what happens, replaces the folder with a picture of every screen, and returns the exit status: a failure if
/// any step did not happen. Leaves the helper running.
[[nodiscard]] int runTour(DesktopServices& desktop, const Path& pictureFolder);

} // namespace kelvra

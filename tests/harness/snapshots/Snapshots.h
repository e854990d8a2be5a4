#pragma once

#include "KelvraCore/monitoring/HardwareSnapshot.h"
#include "tests/harness/ManualClock.h"

namespace kelvra {

/// Of an identified SMC sensor with the id "smc.<name>". Without a name it is called after its category: "cpu".
[[nodiscard]] SensorReading makeReading(SensorCategory category, double celsius, const std::string& name = {});
[[nodiscard]] SensorReading makeUnidentifiedReading(double celsius, const std::string& name = "Tx9Z");

/// An automatic fan, "Fan <index + 1>", that runs from 1200 to 6000 rpm.
[[nodiscard]] FanStatus makeFan(int index = 0, double rpm = 2000);

[[nodiscard]] HardwareSnapshot makeSnapshot(std::vector<SensorReading> readings, std::vector<FanStatus> fans = {},
                                            Date date = ManualClock::defaultStart);
/// One CPU reading and two fans.
[[nodiscard]] HardwareSnapshot snapshotWithCPU(double celsius, Date date = ManualClock::defaultStart);

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/root/SidebarRow.h"
#include "KelvraCore/monitoring/SensorReading.h"

namespace kelvra {

class Preferences;

/// A click opens the sensor's history, and its context menu unpins it.
class PinnedSensorRow final : public SidebarRow {
public:
    PinnedSensorRow(Preferences& preferences, const ShowDetailAction& showDetail);

    void setReading(const SensorReading& reading);

private:
    void contextMenuEvent(QContextMenuEvent* event) override;

    Preferences& preferences_;
    std::string sensorID_;
};

} // namespace kelvra

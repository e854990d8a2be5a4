#pragma once

#include "Kelvra/views/components/layout/Stack.h"
#include "KelvraCore/monitoring/SensorReading.h"

#include <functional>

namespace kelvra {

class AdaptiveGrid;
class Preferences;

/// A scrolling grid with a button for each sensor of a category. A button stays with its sensor as the order changes,
/// so that neither the focus nor a click under way passes to another.
class CategorySensorList final : public Stack {
public:
    using OnSelect = std::function<void(const std::string& sensorID)>;

    CategorySensorList(const Preferences& preferences, OnSelect onSelect);

    /// The category's readings, hottest first; equals keep their order.
    [[nodiscard]] static std::vector<SensorReading> hottestFirst(std::vector<SensorReading> readings,
                                                                 SensorCategory category);

    /// Without readings it is hidden.
    void setReadings(const std::vector<SensorReading>& readings);

private:
    class Cell;

    Cell* cellFor(const Sensor& sensor);

    const Preferences& preferences_;
    OnSelect onSelect_;
    AdaptiveGrid* grid_;
    std::vector<Cell*> cells_;
};

} // namespace kelvra

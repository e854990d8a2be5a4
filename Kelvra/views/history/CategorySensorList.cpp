/*
 * Shows readings as a grid of clickable cells and reports the ID of the sensor that is clicked.
 * setReadings gets a cell for each reading from cellFor, which reuses the one already made for
 * that sensor, and it touches the layout only if the sequence of cells has changed. cells_ holds
 * the order now in the grid, so cellFor has to search it before setReadings replaces it.
 */
#include "Kelvra/views/history/CategorySensorList.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/TemperatureText.h"
#include "Kelvra/views/components/controls/Pressable.h"
#include "Kelvra/views/components/layout/AdaptiveGrid.h"
#include "Kelvra/views/components/layout/ScrollView.h"
#include "Kelvra/views/components/layout/Surface.h"

#include <QLayout>
#include <QScrollBar>

namespace kelvra {
namespace {

constexpr int cellRadius = 8;

} // namespace

class CategorySensorList::Cell final : public Pressable {
public:
    Cell(const Sensor& sensor, const Preferences& preferences)
        : Pressable(nullptr, cellRadius), sensorID_(sensor.id),
          temperature_(new TemperatureText(preferences, fonts::callout.medium())) {
        Stack* const content = row(0, {new Label(verbatim(sensor.name), fonts::callout), spacer(4), temperature_});
        setContent(*this, new Surface(content, {8, 4, 8, 4}, cellRadius, ColorRole::quaternary, 0.5));
    }

    [[nodiscard]] const std::string& sensorID() const { return sensorID_; }

    void setReading(const SensorReading& reading) {
        temperature_->setCelsius(reading.celsius);
        temperature_->setColor(redWhenHot(reading.level(), ColorRole::secondary));
    }

private:
    std::string sensorID_;
    TemperatureText* temperature_;
};

CategorySensorList::CategorySensorList(const Preferences& preferences, OnSelect onSelect)
    : Stack(Qt::Vertical, 0), preferences_(preferences), onSelect_(std::move(onSelect)),
      grid_(new AdaptiveGrid(150, 8)) {
    ScrollView* const scroll = (new ScrollView(grid_))->fittingUpTo(132);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    add(scroll);
    // The scroll bar floats over the content, where it would touch the last column's temperatures.
    const QScrollBar* const bar = scroll->verticalScrollBar();
    // A maximum above 0 means that there is something to scroll, so the bar's width is kept free
    // on the right. Otherwise the cells get the full width.
    connect(bar, &QScrollBar::rangeChanged, this,
            [this, bar] { grid_->setContentsMargins(0, 0, bar->maximum() > 0 ? bar->sizeHint().width() : 0, 0); });
}

std::vector<SensorReading> CategorySensorList::hottestFirst(std::vector<SensorReading> readings,
                                                            SensorCategory category) {
    std::erase_if(readings, [&](const SensorReading& reading) { return reading.sensor.category != category; });
    std::ranges::stable_sort(readings, std::greater(), &SensorReading::celsius);
    return readings;
}

void CategorySensorList::setReadings(const std::vector<SensorReading>& readings) {
    std::vector<Cell*> cells;
    cells.reserve(readings.size());
    for (const SensorReading& reading : readings)
        cells.emplace_back(cellFor(reading.sensor))->setReading(reading);

    // A cell made just now is missing from cells_, so the lists differ and it does get into the
    // grid.
    if (cells != cells_) {
        // All old cells leave the layout, even those that stay, because they are added again in
        // the new order. Going from A, B to B, C takes out both, drops A and then adds B and C.
        for (Cell* cell : std::exchange(cells_, cells)) {
            grid_->layout()->removeWidget(cell);
            if (std::ranges::find(cells, cell) == cells.end()) {
                // The cell may be the one whose click led here.
                cell->hide();
                cell->deleteLater();
            }
        }
        for (Cell* cell : cells)
            grid_->add(cell);
    }
    setVisible(!cells.empty());
}

CategorySensorList::Cell* CategorySensorList::cellFor(const Sensor& sensor) {
    if (const auto found = std::ranges::find(cells_, sensor.id, &Cell::sensorID); found != cells_.end())
        return *found;
    auto* const cell = new Cell(sensor, preferences_);
    // The ID is a reference into the cell, and deleteLater keeps it valid while the callback runs,
    // even if that makes setReadings drop the cell.
    connect(cell, &Cell::clicked, this, [this, cell] { onSelect_(cell->sensorID()); });
    return cell;
}

} // namespace kelvra

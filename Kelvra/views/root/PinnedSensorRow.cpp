/*
 * Shows a pinned sensor's temperature in a row that can be reused: setReading replaces the sensor
 * along with the texts, and the click and the context menu act on the sensor it set last.
 */
#include "Kelvra/views/root/PinnedSensorRow.h"

#include "Kelvra/services/Preferences.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/ValueTexts.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace kelvra {

PinnedSensorRow::PinnedSensorRow(Preferences& preferences, const ShowDetailAction& showDetail)
    : preferences_(preferences) {
    setToolTip(localized("Show history"));
    // Reads sensorID_ at the click, so it opens what the row shows by then. The callback is
    // copied, as the reference need not outlast the constructor.
    connect(this, &Pressable::clicked, this, [this, showDetail] { showDetail(SensorTarget{sensorID_}); });
}

void PinnedSensorRow::setReading(const SensorReading& reading) {
    sensorID_ = reading.sensor.id;
    setRow({.symbol = symbolName(reading.sensor.category),
            .title = verbatim(reading.sensor.name),
            .value = temperatureText(reading.celsius, preferences_.unit()),
            .valueColor = redWhenHot(reading.level(), ColorRole::secondary)});
}

void PinnedSensorRow::contextMenuEvent(QContextMenuEvent* event) {
    auto* const menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // By the time the user chooses, this row may show another sensor.
    menu->addAction(localized("Unpin"), this, [this, id = sensorID_] { preferences_.togglePin(id); });
    // Returns at once, so the menu must live on the heap until it closes.
    menu->popup(event->globalPos());
}

} // namespace kelvra

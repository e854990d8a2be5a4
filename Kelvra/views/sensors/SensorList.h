#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/sensors/SensorSection.h"

#include <QWidget>

#include <map>
#include <unordered_map>

namespace kelvra {

class AppModel;
class SensorRow;

/// A heading and a card of rows for each section, as the content of a scroll view. Tab stops at one row only; the arrow
/// keys, Page Up, Page Down, Home and End lead to the others.
///
/// It places its children itself, because a layout would be run again for each of hundreds of rows that a search hides
/// or shows.
class SensorList final : public QWidget {
public:
    SensorList(AppModel& model, ShowDetailAction showDetail);

    /// A sensor keeps its row, and with it the focus and an open menu, whatever comes and goes around it.
    void setSections(const std::vector<SensorSection>& sections);

private:
    struct Group {
        QWidget* heading;
        std::vector<SensorRow*> rows;

        bool operator==(const Group&) const = default;
    };

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QWidget* headingFor(SensorCategory category);
    SensorRow* rowFor(const std::string& sensorID);
    [[nodiscard]] std::vector<SensorRow*> listedRows() const;
    void showListedChildren();
    void placeChildren();
    void setTabStop(SensorRow* row);

    AppModel& model_;
    ShowDetailAction showDetail_;
    /// All that were ever listed; those that are not listed now are hidden.
    std::map<SensorCategory, QWidget*> headings_;
    std::unordered_map<std::string, SensorRow*> rows_;
    std::vector<Group> groups_;
    SensorRow* tabStop_ = nullptr;
};

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/history/Sheet.h"

namespace kelvra {

class AppModel;
class Button;
class CategorySensorList;
class HistoryChart;
class Label;
class SegmentedControl;
class Symbol;
class ViewState;
struct HistorySubject;

/// The sheet with the recent history of a sensor, a category, a fan or the power draw.
class HistoryDetailView final : public Sheet {
public:
    /// It attaches itself to the window of `parent`, which it needs.
    HistoryDetailView(AppModel& model, ViewState& viewState, DetailTarget target, QWidget* parent);

    /// Changes when the user picks one of a category's sensors.
    [[nodiscard]] const DetailTarget& target() const { return target_; }

private:
    QWidget* makeHeader();
    QWidget* makeStatistics();
    QWidget* makeActions();
    void showSensor(const std::string& id);

    void refresh();
    void refreshHeader(const HistorySubject& subject);
    void refreshHistory(const HistorySubject& subject);
    void refreshSensorControls();

    AppModel& model_;
    ViewState& viewState_;
    DetailTarget target_;

    Symbol* symbol_;
    Label* title_;
    Label* subtitle_;
    Label* currentValue_;
    SegmentedControl* range_;
    HistoryChart* chart_;
    Label* average_;
    Label* highest_;
    Label* peak_;
    CategorySensorList* sensors_;
    Button* pin_;
    Button* more_;
};

} // namespace kelvra

/*
 * Builds the sheet once and then fills it from the model through refresh. User actions change
 * viewState_, the preferences or target_; the first two come back as signals connected to refresh,
 * while showSensor calls it itself. Each refresh makes a new HistorySubject from target_ and hands
 * it to the header and the history. A sheet opened on a category can move on to one of its
 * sensors, so the buttons and the list exist from the start and are shown or hidden to suit.
 */
#include "Kelvra/views/history/HistoryDetailView.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/views/components/SensorCommands.h"
#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/SegmentedControl.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/history/CategorySensorList.h"
#include "Kelvra/views/history/HistoryChart.h"
#include "Kelvra/views/history/HistoryStatistics.h"

#include <QMenu>

namespace kelvra {
namespace {

constexpr int sheetWidth = 560;
constexpr Font statisticFont = fonts::title3.semibold().tabular();

QStringList rangeLabels() {
    QStringList labels;
    for (const HistoryRange range : allCases<HistoryRange>)
        labels.append(label(range));
    return labels;
}

QWidget* statistic(const QString& caption, Label* value) {
    return combinedForAccessibility(column(2, {new Label(caption, fonts::caption, ColorRole::secondary), value}));
}

} // namespace

HistoryDetailView::HistoryDetailView(AppModel& model, ViewState& viewState, DetailTarget target, QWidget* parent)
    : Sheet(sheetWidth, *parent), model_(model), viewState_(viewState), target_(std::move(target)),
      symbol_(new Symbol({}, fonts::title2)), title_(new Label({}, fonts::title2.semibold())),
      subtitle_(new Label({}, fonts::callout, ColorRole::secondary)),
      currentValue_(new Label({}, Font{32}.semibold().tabular())),
      range_(new SegmentedControl(localized("Range"), rangeLabels())), chart_(new HistoryChart),
      average_(new Label({}, statisticFont)), highest_(new Label({}, statisticFont)),
      peak_(new Label({}, statisticFont)),
      sensors_(new CategorySensorList(model.preferences(), std::bind_front(&HistoryDetailView::showSensor, this))),
      pin_(new Button), more_(new Button(localized("More"))) {
    expanding(range_)->setMaximumWidth(240);
    setContent(*this,
               column(16, {makeHeader(), range_, chart_, makeStatistics(), sensors_, makeActions()})->padded(24));

    // The index counts in allCases, from which rangeLabels made the segments in the same order.
    // The view itself follows through detailRangeChanged.
    connect(range_, &SegmentedControl::chosen, this,
            [this](int index) { viewState_.setDetailRange(allCases<HistoryRange>[index]); });
    connect(&viewState, &ViewState::detailRangeChanged, this, &HistoryDetailView::refresh);
    connect(&model, &AppModel::displayRevisionChanged, this, &HistoryDetailView::refresh);
    for (const auto changed : {&Preferences::unitChanged, &Preferences::pinnedSensorIDsChanged,
                               &Preferences::showsUnidentifiedSensorsChanged})
        connect(&model.preferences(), changed, this, &HistoryDetailView::refresh);
    // The signals report later changes only, so the first fill is asked for here.
    refresh();
}

QWidget* HistoryDetailView::makeHeader() {
    return combinedForAccessibility(
        row(12, {symbol_->onCircle(36), column(2, {title_, subtitle_}), spacer(), currentValue_->rigid()}));
}

QWidget* HistoryDetailView::makeStatistics() {
    return row(32, {statistic(localized("Average"), average_), statistic(localized("Highest"), highest_),
                    statistic(localized("Peak since Kelvra opened"), peak_)});
}

QWidget* HistoryDetailView::makeActions() {
    // The first two are shown only for a sensor.
    connect(pin_, &Button::clicked, this,
            [this] { model_.preferences().togglePin(std::get<SensorTarget>(target_).id); });
    auto* const menu = new QMenu(more_);
    // Filled anew on each opening, because the target may have become another sensor and the
    // preferences may have changed. std::get throws for other kinds of target, for which
    // refreshSensorControls hides both buttons.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        addSensorUses(*menu, model_.preferences(), std::get<SensorTarget>(target_).id);
    });
    more_->setMenu(menu);

    auto* const done = new Button(localized("Done"), Button::Kind::prominent);
    // Qt registers a default button with the dialog it sits in, so the parent is set first.
    done->setParent(this);
    done->setDefault(true);
    connect(done, &Button::clicked, this, &QDialog::accept);
    return row(8, {pin_, more_, spacer(), done});
}

void HistoryDetailView::showSensor(const std::string& id) {
    // The clicked cell may hold the focus, and refresh hides it. Taking the focus first keeps Qt
    // from passing it to the next widget in the tab order.
    setFocus();
    target_ = SensorTarget{id};
    refresh();
}

void HistoryDetailView::refresh() {
    const auto subject = HistorySubject::of(target_, model_.liveSnapshot(), model_.preferences().unidentifiedSensors());
    refreshHeader(subject);
    refreshHistory(subject);
    refreshSensorControls();
}

void HistoryDetailView::refreshHeader(const HistorySubject& subject) {
    setWindowTitle(subject.title);
    symbol_->setSymbol(subject.symbolName, subject.tint);
    title_->setText(subject.title);
    subtitle_->setText(subject.subtitle);
    subtitle_->setVisible(!subject.subtitle.isEmpty());
    // Without a value the text is a dash, and the label is hidden instead of showing it.
    currentValue_->setText(subject.format(subject.currentValue, model_.preferences().unit()));
    currentValue_->setVisible(subject.currentValue.has_value());
}

void HistoryDetailView::refreshHistory(const HistorySubject& subject) {
    const HistoryRange range = viewState_.detailRange();
    const TemperatureUnit unit = model_.preferences().unit();
    const HistoryStore& history = model_.liveHistory();
    // The start is counted back from the current time, so the window moves on with each refresh.
    const auto points = history.timeline(subject.seriesKey, model_.platform().clock.now() - seconds(range));
    // The cast relies on the value of each range being its position in allCases, the reverse of
    // the lookup made when a segment is chosen.
    range_->setCurrentIndex(static_cast<int>(range));
    chart_->setPlot(HistoryPlot::of(subject, points, range, unit), subject.title);

    // The average and the highest come from the same points as the chart and change with the
    // range. The peak is asked for by key alone, so another range leaves it as it is.
    const auto statistics = HistoryStatistics::of(points);
    average_->setText(subject.format(statistics.average, unit));
    highest_->setText(subject.format(statistics.highest, unit));
    peak_->setText(subject.format(history.peak(subject.seriesKey), unit));
}

void HistoryDetailView::refreshSensorControls() {
    const auto* const group = std::get_if<CategoryTarget>(&target_);
    // For a sensor, a fan or the power draw the list gets no readings, which hides it.
    sensors_->setReadings(group ? CategorySensorList::hottestFirst(model_.readings(), group->category)
                                : std::vector<SensorReading>());

    const auto* const sensor = std::get_if<SensorTarget>(&target_);
    if (sensor) {
        pin_->setText(togglePinTitle(model_.preferences(), sensor->id));
        pin_->setSymbol(isPinned(model_.preferences(), sensor->id) ? "pin.slash" : "pin");
    }
    pin_->setVisible(sensor != nullptr);
    more_->setVisible(sensor != nullptr);
}

} // namespace kelvra

/*
 * Keeps one heading for each category and one row for each sensor ID as child widgets, and orders,
 * shows and hides them as the sections change. `setSections` passes on the new readings, and
 * places and shows the children only when their set or order differs. The cards are painted behind
 * the rows from the rows' geometry, so the children must be placed first. Keys that a focused row
 * ignores arrive here and move the focus.
 */
#include "Kelvra/views/sensors/SensorList.h"

#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/sensors/SensorRow.h"

#include <QKeyEvent>
#include <QScrollArea>

#include <unordered_set>

namespace kelvra {
namespace {

constexpr int headingHeight = 18;
constexpr int headingGap = 8;
constexpr int sectionGap = 20;
/// Between a card's edge and its rows.
constexpr int cardInset = 4;

/// How many rows the key moves the focus down; 0 for a key that does not move it.
std::ptrdiff_t rowsMoved(int key, std::ptrdiff_t page, std::ptrdiff_t all) {
    // Home and End ask for a full list's length, which `keyPressEvent` cuts to what there is:
    // among 12 rows with the focus at index 5, End leads to 17 and is cut to 11, and Home to -7
    // and is cut to 0.
    switch (key) {
    case Qt::Key_Up: return -1;
    case Qt::Key_Down: return 1;
    case Qt::Key_PageUp: return -page;
    case Qt::Key_PageDown: return page;
    case Qt::Key_Home: return -all;
    case Qt::Key_End: return all;
    default: return 0;
    }
}

QScrollArea* scrollAreaAround(const QWidget& widget) {
    for (QWidget* above = widget.parentWidget(); above; above = above->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(above))
            return area;
    return nullptr;
}

} // namespace

SensorList::SensorList(AppModel& model, ShowDetailAction showDetail)
    : model_(model), showDetail_(std::move(showDetail)) {}

void SensorList::setSections(const std::vector<SensorSection>& sections) {
    std::vector<Group> groups;
    for (const auto& [category, readings] : sections) {
        groups.push_back({.heading = headingFor(category), .rows = {}});
        for (const SensorReading& reading : readings)
            groups.back().rows.emplace_back(rowFor(reading.sensor.id))->setReading(reading);
    }
    // The rows have their new readings by now, so with the same children in the same order nothing
    // is left to do.
    if (groups == groups_)
        return;
    groups_ = std::move(groups);
    placeChildren();
    showListedChildren();
    // A section has at least one row, so `front()` is there. `isHidden` tells whether the row
    // itself was hidden, not whether its window is on screen, and it is up to date only after
    // `showListedChildren`.
    if (!groups_.empty() && (!tabStop_ || tabStop_->isHidden()))
        setTabStop(groups_.front().rows.front());
    update();
}

QWidget* SensorList::headingFor(SensorCategory category) {
    // A category has a single heading, so it must not come as two sections, or both would share
    // one widget.
    QWidget*& heading = headings_[category];
    if (!heading) {
        heading = new SymbolLabel(symbolName(category), title(category), fonts::headline);
        heading->setParent(this);
        setAccessibleRole(*heading, QAccessible::Heading);
    }
    return heading;
}

SensorRow* SensorList::rowFor(const std::string& sensorID) {
    SensorRow*& row = rows_[sensorID];
    if (!row) {
        row = new SensorRow(model_, showDetail_, this);
        row->setFocusPolicy(Qt::NoFocus);
    }
    return row;
}

std::vector<SensorRow*> SensorList::listedRows() const {
    std::vector<SensorRow*> rows;
    for (const Group& group : groups_)
        rows.insert(rows.end(), group.rows.begin(), group.rows.end());
    return rows;
}

void SensorList::showListedChildren() {
    std::unordered_set<const QWidget*> listed;
    const auto list = [&](QWidget* child) {
        listed.insert(child);
        child->raise(); // Screen readers follow the order of the children.
    };
    for (const Group& group : groups_) {
        list(group.heading);
        std::ranges::for_each(group.rows, list);
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setVisible(listed.contains(child));
}

void SensorList::placeChildren() {
    constexpr int headingIndent = cardInset + SensorRow::padding;
    // Starts one gap too high, which the first section makes good. A section of two rows has its
    // heading at 0, its rows at 30 and 74 and its end at 122, so the next heading lies at 142.
    // With no sections, the -20 is raised to 0 below.
    int top = -sectionGap;
    for (const Group& group : groups_) {
        top += sectionGap;
        group.heading->setGeometry(headingIndent, top, width() - 2 * headingIndent, headingHeight);
        top += headingHeight + headingGap + cardInset;
        for (SensorRow* row : group.rows) {
            row->setGeometry(cardInset, top, width() - 2 * cardInset, SensorRow::rowHeight);
            top += SensorRow::rowHeight;
        }
        top += cardInset;
    }
    setFixedHeight(std::max(top, 0));
}

void SensorList::setTabStop(SensorRow* row) {
    if (tabStop_)
        tabStop_->setFocusPolicy(Qt::NoFocus);
    tabStop_ = row;
    row->setFocusPolicy(Qt::TabFocus);
}

void SensorList::paintEvent(QPaintEvent* event) {
    WidgetPainter painter(this);
    // One device pixel, such as 0.5 at a ratio of 2.
    const double hairline = 1 / devicePixelRatio();
    // A card can be many screens high, so it is cut off just out of sight.
    const QRect nearby = event->rect() + (QMargins() + 2 * cardRadius);
    for (const Group& group : groups_) {
        const QRect card = (group.rows.front()->geometry() | group.rows.back()->geometry()) + (QMargins() + cardInset);
        if (!card.intersects(event->rect()))
            continue;
        drawCard(painter, card & nearby);
        for (const SensorRow* row : group.rows)
            if (row != group.rows.front() && row->geometry().intersects(nearby))
                painter.fillRect(
                    QRectF(row->x() + SensorRow::padding, row->y(), row->width() - 2 * SensorRow::padding, hairline),
                    themeColor(ColorRole::separator, 0.7));
    }
}

void SensorList::resizeEvent(QResizeEvent*) {
    // The height follows from the groups and not from the width, so fixing it again here does not
    // set off resize after resize.
    placeChildren();
}

void SensorList::keyPressEvent(QKeyEvent* event) {
    const std::vector<SensorRow*> rows = listedRows();
    const auto focused = std::ranges::find_if(rows, &QWidget::hasFocus);
    QScrollArea* const area = scrollAreaAround(*this);
    // A page is one row less than fits, so that one row stays in sight: 440 / 44 - 1 = 9. Without
    // a scroll area the step is 0, so `area` is not null past the check below.
    const auto step = area ? rowsMoved(event->key(), area->height() / SensorRow::rowHeight - 1, std::ssize(rows)) : 0;
    if (focused == rows.end() || step == 0) {
        event->ignore();
        return;
    }
    setTabStop(rows[clamped(focused - rows.begin() + step, {0, std::ssize(rows) - 1})]);
    tabStop_->setFocus(Qt::TabFocusReason);
    // With room for the heading of a section's first row.
    area->ensureWidgetVisible(tabStop_, 0, 2 * SensorRow::rowHeight);
}

} // namespace kelvra

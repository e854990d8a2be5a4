/*
 * Owns a layout's items and turns the rectangles that a subclass computes into widget geometry.
 * heightForWidth and setGeometry both pass the result of shownItems to arrange, so measuring and
 * placing follow the same rules. A height of 0 marks the measuring call.
 */
#include "Kelvra/views/components/layout/FlowingLayout.h"

#include <QWidget>

namespace kelvra {
namespace {

// A widget with a layout counts only if something inside it does, so the question goes down
// through nested layouts. One with a minimum height keeps its room even when its children are
// hidden.
bool takesRoom(const QLayoutItem& item) {
    if (item.isEmpty())
        return false;
    const QLayout* const layout = item.widget() ? item.widget()->layout() : nullptr;
    if (!layout || item.widget()->minimumHeight() > 0)
        return true;
    for (int index = 0; index < layout->count(); ++index)
        if (takesRoom(*layout->itemAt(index)))
            return true;
    return false;
}

} // namespace

FlowingLayout::FlowingLayout(int spacing) {
    setContentsMargins({});
    QLayout::setSpacing(spacing);
}

void FlowingLayout::addItem(QLayoutItem* item) {
    items_.emplace_back(item);
    invalidate();
}

int FlowingLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowingLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[index].get() : nullptr;
}

QLayoutItem* FlowingLayout::takeAt(int index) {
    if (!itemAt(index))
        return nullptr;
    // The caller owns the item from here on.
    QLayoutItem* const item = items_[index].release();
    items_.erase(items_.begin() + index);
    return item;
}

int FlowingLayout::heightForWidth(int width) const {
    int height = 0;
    // Items may start at different tops, so the lowest bottom edge counts, not the last one.
    for (const QRect& place : arrange(shownItems(), {width, 0}))
        height = std::max(height, place.top() + place.height());
    return height;
}

void FlowingLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const Items shown = shownItems();
    const std::vector<QRect> places = arrange(shown, rect.size());
    // The shown items keep the order of `items_`, so one cursor pairs them with their places. The
    // others get an empty rectangle.
    std::size_t next = 0;
    for (const auto& item : items_) {
        const bool isShown = next < shown.size() && shown[next] == item.get();
        item->setGeometry((isShown ? places[next++] : QRect(0, 0, 0, 0)).translated(rect.topLeft()));
    }
}

FlowingLayout::Items FlowingLayout::shownItems() const {
    Items shown;
    for (const auto& item : items_)
        if (takesRoom(*item))
            shown.push_back(item.get());
    return shown;
}

int FlowingLayout::heightOf(const QLayoutItem& item, int width) {
    return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
}

} // namespace kelvra

/*
 * Keeps a sidebar row per page and turns clicks and arrow keys into a change of destination.
 * setPages marks the selection from the view state as it is at that moment. Nothing here listens
 * for later changes, so the owner must call it again when the destination changes.
 */
#include "Kelvra/views/root/PageList.h"

#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/components/controls/Accessibility.h"

#include <QKeyEvent>

namespace kelvra {

PageList::PageList(ViewState& viewState) : Stack(Qt::Vertical, 0), viewState_(viewState) {}

void PageList::setPages(std::vector<SidebarContent::PageEntry> pages) {
    pages_ = std::move(pages);
    const Destination selected = viewState_.destination();
    rows_.show(pages_, [selected](SidebarRow& pageRow, const SidebarContent::PageEntry& page) {
        pageRow.setRow({.symbol = symbolName(page.destination),
                        .symbolColor = ColorRole::accent,
                        .title = title(page.destination),
                        .value = page.badge,
                        .isSelected = page.destination == selected});
    });
}

// Sees a row's keys before the row does. From row 0, Down selects row 1, while Up gives -1, which
// moves nothing but is swallowed all the same.
bool PageList::eventFilter(QObject* watched, QEvent* event) {
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    const auto& rows = rows_.rows();
    const auto index = std::ranges::find(rows, watched) - rows.begin() + (key == Qt::Key_Up ? -1 : 1);
    if (index >= 0 && index < std::ssize(rows)) {
        SidebarRow* const neighbour = rows[static_cast<std::size_t>(index)];
        neighbour->setFocus(Qt::TabFocusReason);
        neighbour->click();
    }
    return true;
}

SidebarRow* PageList::makeRow() {
    auto* const pageRow = new SidebarRow;
    setAccessibleRole(*pageRow, QAccessible::PageTab);
    pageRow->installEventFilter(this);
    // This row is not in the list yet, so the count is its index: the first gets 0. The page is
    // looked up at the click, as pages_ may have changed by then.
    connect(pageRow, &SidebarRow::clicked, this,
            [this, index = rows_.rows().size()] { viewState_.setDestination(pages_[index].destination); });
    return pageRow;
}

} // namespace kelvra

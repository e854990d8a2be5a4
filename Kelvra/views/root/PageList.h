#pragma once

#include "Kelvra/views/components/layout/Rows.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/root/SidebarContent.h"
#include "Kelvra/views/root/SidebarRow.h"

namespace kelvra {

class ViewState;

/// The sidebar's pages. A click selects one, and so do the arrow keys.
class PageList final : public Stack {
public:
    explicit PageList(ViewState& viewState);

    void setPages(std::vector<SidebarContent::PageEntry> pages);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    SidebarRow* makeRow();

    ViewState& viewState_;
    std::vector<SidebarContent::PageEntry> pages_;
    Rows<SidebarRow> rows_{this, [this] { return makeRow(); }};
};

} // namespace kelvra

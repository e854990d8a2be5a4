/*
 * Lays out the main window and moves it between pages. A new destination in the view state makes
 * showSelectedPage replace the old page with one from makePage. The sidebar and the pages that
 * take showDetail_ reach presentSheet through it, so that callback must be set before they are
 * built.
 */
#include "Kelvra/views/root/RootView.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/battery/BatteryView.h"
#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/components/WhileVisible.h"
#include "Kelvra/views/components/layout/Page.h"
#include "Kelvra/views/fans/FansView.h"
#include "Kelvra/views/history/HistoryDetailView.h"
#include "Kelvra/views/overview/OverviewView.h"
#include "Kelvra/views/root/AppCommands.h"
#include "Kelvra/views/root/Sidebar.h"
#include "Kelvra/views/sensors/SensorsView.h"

#include <QDialog>
#include <QGuiApplication>
#include <QSplitter>

namespace kelvra {
namespace {

constexpr int narrowestSidebar = 200;
constexpr int idealSidebar = 220;

QSplitter* splitView(QWidget* sidebar, QWidget* detail) {
    sidebar->setMinimumWidth(narrowestSidebar);
    // 760 - 220 leaves 540, so a window of the smallest width just holds the ideal sidebar. The
    // user can then still narrow the sidebar by 20 pixels, down to 200.
    detail->setMinimumWidth(RootView::smallestSize.width() - idealSidebar);
    auto* const splitter = new QSplitter;
    splitter->addWidget(sidebar);
    splitter->addWidget(detail);
    // Invisible, yet a few pixels wide for the mouse.
    splitter->setHandleWidth(0);
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({idealSidebar, RootView::defaultSize.width() - idealSidebar});
    return splitter;
}

} // namespace

RootView::RootView(AppModel& model, ViewState& viewState, const AppCommands& commands)
    : model_(model), viewState_(viewState), commands_(commands), detailColumn_(column(0)) {
    setObjectName(verbatim(WindowPresenter::mainWindowIdentifier));
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setContent(*this, splitView(new Sidebar(model, viewState, showDetail_, commands.makeMenu(*this)), detailColumn_));
    setMinimumSize(smallestSize);
    resize(defaultSize);

    whileVisible(*this, [&model] { return model.keepVisible(); });
    connect(&viewState, &ViewState::destinationChanged, this, &RootView::showSelectedPage);
    showSelectedPage();
}

// The overview also serves a value that no case names. Without a default label, compilers can warn
// of an enumerator left out.
Page* RootView::makePage() const {
    switch (viewState_.destination()) {
    case Destination::overview: break;
    case Destination::sensors: return new SensorsView(model_, showDetail_);
    case Destination::fans: return new FansView(model_, showDetail_);
    case Destination::battery: return new BatteryView(model_);
    }
    return new OverviewView(model_, viewState_, showDetail_);
}

// Builds the page anew at each change, so state that only the old page held is lost. page_ is null
// on the constructor's call alone.
void RootView::showSelectedPage() {
    if (page_) {
        // Hiding would pass the focus on as if by Tab, and ring a control that nobody chose.
        if (page_->isAncestorOf(focusWidget()))
            focusWidget()->clearFocus();
        page_->hide();
        // A click in the page may have led here.
        page_->deleteLater();
    }
    page_ = makePage();
    detailColumn_->add(page_);
    page_->show();
}

// An open sheet is closed before the next one is made. sheet_ turns null by itself once its sheet
// is deleted, so the test does not meet a dangling pointer. open() returns at once and blocks the
// window until the sheet closes.
void RootView::presentSheet(const DetailTarget& target) {
    if (sheet_)
        sheet_->close();
    sheet_ = new HistoryDetailView(model_, viewState_, target, this);
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    commands_.addQuitShortcut(*sheet_);
    sheet_->open();
}

} // namespace kelvra

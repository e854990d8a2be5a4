/*
 * Builds the window's sidebar: the app's name with the menu button, a scrolling list of pages and
 * pinned sensors, and the status at the foot. Signals of the model, the preferences and the view
 * state run refresh, which takes a fresh SidebarContent and hands its pieces to the widgets.
 * Clicks go the other way, to the view state or to showDetail, and a changed destination comes
 * back as a signal.
 */
#include "Kelvra/views/root/Sidebar.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/layout/Page.h"
#include "Kelvra/views/components/layout/ScrollView.h"
#include "Kelvra/views/root/PageList.h"
#include "Kelvra/views/root/SidebarStatus.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QShortcut>

namespace kelvra {
namespace {

constexpr int margin = 10;

// The key and the click share one handler, which opens the menu 2 pixels under the button's lower
// left corner. The shortcut belongs to the button; the menu does not.
QWidget* menuButton(QMenu& menu) {
    Button* const button = symbolButton("line.3.horizontal", localized("Main Menu"), localized("Main Menu"));
    const auto open = [button, &menu] { menu.popup(button->mapToGlobal(QPoint(0, button->height() + 2))); };
    QObject::connect(button, &Button::clicked, &menu, open);
    new QShortcut(Qt::Key_F10, button, open);
    return button;
}

QWidget* head(QMenu& menu) {
    auto* const name =
        new Label(QGuiApplication::applicationDisplayName(), fonts::callout.semibold(), ColorRole::secondary);
    // The list below is padded by the margin and its texts by the inset, so the sum lines the name
    // up with them. The button's side takes the margin alone.
    auto* const bar = row(4, {expanding(name), menuButton(menu)})->padded({margin + SidebarRow::inset, 0, margin, 0});
    bar->setFixedHeight(Page::barHeight);
    return bar;
}

QWidget* indented(QWidget* text, int above, int below) {
    return column(0, {text})->padded({SidebarRow::inset, above, SidebarRow::inset, below});
}

} // namespace

// Pinned rows may be made long after the constructor has returned, so their factory copies
// showDetail. It holds the model by reference, which must outlive the sidebar.
Sidebar::Sidebar(AppModel& model, ViewState& viewState, const ShowDetailAction& showDetail, QMenu& appMenu)
    : model_(model), pages_(new PageList(viewState)),
      pinned_(column(0), [&model, showDetail] { return new PinnedSensorRow(model.preferences(), showDetail); }),
      pinningHint_(indented(
          paragraph(localized("Right-click a sensor to keep it here."), fonts::caption, ColorRole::secondary), 4, 0)),
      status_(new SidebarStatus) {
    auto* const header = new Label(localized("Pinned"), fonts::subheadline.semibold(), ColorRole::secondary);
    auto* const list = column(0, {pages_, indented(header, 16, 4), pinned_.container(), pinningHint_, spacer()});
    setContent(*this, column(0, {head(appMenu), new ScrollView(list->padded({margin, 3, margin, 3})),
                                 column(0, {status_})->padded(12)}));

    connect(status_, &Pressable::clicked, this, [&viewState] { viewState.setDestination(Destination::overview); });
    connect(&viewState, &ViewState::destinationChanged, this, &Sidebar::refresh);
    for (const auto changed : {&AppModel::displayRevisionChanged, &AppModel::coolingChanged})
        connect(&model, changed, this, &Sidebar::refresh);
    for (const auto changed :
         {&Preferences::pinnedSensorIDsChanged, &Preferences::unitChanged, &Preferences::coolingChanged})
        connect(&model.preferences(), changed, this, &Sidebar::refresh);
    refresh();
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), themeColor(ColorRole::sidebar));
}

void Sidebar::refresh() {
    SidebarContent content = SidebarContent::of(model_);
    // Only the pages are moved out, as the rest is still read below. This call also marks the
    // selected page anew, which is why a changed destination leads here.
    pages_->setPages(std::move(content.pages));
    pinned_.show(content.pinned, &PinnedSensorRow::setReading);
    pinningHint_->setVisible(content.pinned.empty());
    status_->setStatus(content.status);
}

} // namespace kelvra

/*
 * Lists the recorded hot moments in a scrolling column, between an introduction and a button for
 * clearing them. Each new display revision runs refresh, which fills the entries from the model's
 * live insights. The list does not clear anything itself: the button calls the handler it was
 * given, and the owner decides what follows.
 */
#include "Kelvra/views/overview/HotMomentsList.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Divider.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/layout/ScrollView.h"
#include "Kelvra/views/overview/HotMomentRow.h"

namespace kelvra {

// A moment with a divider below it, so that the two are added and removed together.
class HotMomentsList::Entry final : public Stack {
public:
    Entry() : Stack(Qt::Vertical, 8) {
        add(moment_);
        add(new Divider);
    }

    // The entry stays const while its row can be changed, which is what the setter in refresh
    // relies on.
    [[nodiscard]] HotMomentRow& moment() const { return *moment_; }

private:
    HotMomentRow* moment_ = new HotMomentRow;
};

HotMomentsList::HotMomentsList(const AppModel& model, std::function<void()> onClear)
    : Stack(Qt::Vertical, 12), model_(model), entries_(column(8)) {
    // The side margins are inside the list, so that its scroll bar runs beside the texts and not over them.
    constexpr QMargins sides(12, 0, 12, 0);
    // Grows with its entries up to the given height and scrolls beyond it.
    ScrollView* const list = (new ScrollView(column(0, {entries_.container()})->padded(sides)))->fittingUpTo(360);
    // Nothing in it takes the focus, so the keyboard scrolls the list itself.
    makeKeyboardFocusable(*list);
    list->setAccessibleName(localized("Hot Moments"));
    auto* const clear = new Button(localized("Clear History…"), Button::Kind::destructive);
    connect(clear, &Button::clicked, this, std::move(onClear));
    Label* const introduction = paragraph(
        localized("Times your Mac ran hot or slowed itself down for at least 30 seconds, and the apps that were busy."),
        fonts::callout, ColorRole::secondary);
    padded({4, 16, 4, 16});
    add(column(0, {introduction})->padded(sides));
    add(list);
    add(column(0, {clear})->padded(sides));
    // Focus given to this widget goes to the scroll view, so the arrow keys work without a click
    // first.
    setFocusProxy(list);

    connect(&model, &AppModel::displayRevisionChanged, this, &HotMomentsList::refresh);
    refresh();
}

void HotMomentsList::refresh() {
    // Read once for the whole pass, so that all rows reckon their relative dates from the same
    // instant, even around midnight.
    const Date now = model_.platform().clock.now();
    entries_.show(model_.liveInsights().moments, [&](const Entry& entry, const HotMoment& moment) {
        entry.moment().setPast(moment, model_.preferences().unit(), now);
    });
}

} // namespace kelvra

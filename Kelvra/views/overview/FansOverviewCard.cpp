/*
 * Shows a row of fans, each a button that opens its history, under a header with the cooling mode
 * and a button for changing it. Each new display revision passes the live fans to the rows, which
 * reuse one setter per fan. The outer stack stays in the page while the card inside it comes and
 * goes.
 */
#include "Kelvra/views/overview/FansOverviewCard.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/FanGauge.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Pressable.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"
#include "Kelvra/views/components/layout/Card.h"
#include "Kelvra/views/overview/CoolingModeTag.h"

namespace kelvra {

// One fan as a gauge beside its name and speed. Its parts are created by the member initialisers,
// so they exist when the constructor lays them out.
class FansOverviewCard::FanButton final : public Pressable {
public:
    explicit FanButton(const ShowDetailAction& showDetail) : Pressable(nullptr, controlRadius) {
        setToolTip(localized("Show history"));
        setContent(*this, row(12, {gauge_, column(2, {name_, speed_})}));
        // The index is read at the click and not when connecting, so the button opens the fan that
        // setFan gave it last.
        connect(this, &QAbstractButton::clicked, this, [this, showDetail] { showDetail(FanTarget{index_}); });
    }

    void setFan(const FanStatus& fan) {
        index_ = fan.index;
        gauge_->setLoad(fan.load());
        name_->setText(verbatim(fan.name));
        speed_->setText(rpmText(fan.currentRPM));
    }

private:
    int index_ = 0;
    FanGauge* gauge_ = new FanGauge(44, 6);
    Label* name_ = new Label({}, fonts::subheadline, ColorRole::secondary);
    // Unlike `RPMText` it may give way, or the one row of a Mac with many fans would be wider than the page.
    Label* speed_ = new Label({}, fonts::title3.semibold().tabular());
};

// The buttons need the action, so the rows get a factory for them. It holds its own copy, since
// rows can be made long after this constructor has returned.
FansOverviewCard::FansOverviewCard(const AppModel& model, const ShowDetailAction& showDetail,
                                   std::function<void()> onManage)
    : Stack(Qt::Vertical, 0), model_(model), fans_(row(32), [showDetail] { return new FanButton(showDetail); }) {
    auto* const change = new Button(localized("Change…"));
    connect(change, &Button::clicked, this, std::move(onManage));
    Stack* const header = row(
        8, {new SymbolLabel("fan", localized("Fans"), fonts::headline), spacer(), new CoolingModeTag(model), change});
    card_ = new Card(column(16, {header, fans_.container()}));
    add(card_);

    connect(&model, &AppModel::displayRevisionChanged, this, &FansOverviewCard::refresh);
    refresh();
}

void FansOverviewCard::refresh() {
    const std::vector<FanStatus>& fans = model_.liveSnapshot().fans;
    fans_.show(fans, &FanButton::setFan);
    // Hides the card and not this stack, which has no spacing of its own.
    card_->setVisible(!fans.empty());
}

} // namespace kelvra

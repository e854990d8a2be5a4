/*
 * Shows a tile per fan with its load, speed, range and recent history. refresh() hands the current
 * snapshot to the rows, which call setFan() with a tile and its fan; clicking a tile passes that
 * fan's target to the action given at construction.
 */
#include "Kelvra/views/fans/LiveFansSection.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/FanGauge.h"
#include "Kelvra/views/components/RPMText.h"
#include "Kelvra/views/components/Sparkline.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Pressable.h"
#include "Kelvra/views/components/layout/AdaptiveGrid.h"
#include "Kelvra/views/components/layout/Card.h"

namespace kelvra {

// The widgets are created by the member initializers at the end of the class, which run before the
// constructor's body arranges them.
class LiveFansSection::Tile final : public Pressable {
public:
    explicit Tile(const ShowDetailAction& showDetail) {
        setToolTip(localized("Show history"));
        // In a narrow tile the texts keep their room, and the sparkline gives way.
        Stack* const texts = expanding(column(2, {name_, speed_, range_->rigid()}));
        sparkline_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setContent(*this, new Card(row(16, {gauge_, texts, sparkline_})));
        // The action is captured by copy, as the reference ends with the constructor. The index is
        // read through this at the time of the click, so the history opened is that of the fan the
        // tile shows then.
        connect(this, &QAbstractButton::clicked, this, [this, showDetail] { showDetail(FanTarget{index_}); });
    }

    // Rewrites the index along with everything visible, so a tile can be handed another fan
    // without showing one and opening the other.
    void setFan(const FanStatus& fan, const HistoryStore& history) {
        index_ = fan.index;
        gauge_->setLoad(fan.load());
        name_->setText(verbatim(fan.name));
        speed_->setRPM(fan.currentRPM);
        // A speed that was not read in time is the last one read, and says so.
        range_->setText(fan.isLate ? localized("Last read, not current")
                                   : rpmRangeText(fan.minimumRPM, fan.maximumRPM));
        // The sparkline is looked up by the same index that the click uses as its target.
        sparkline_->setValues(history.values(HistoryStore::keyForFan(fan.index)));
    }

private:
    int index_ = 0;
    FanGauge* gauge_ = new FanGauge(56, 7);
    Label* name_ = new Label({}, fonts::headline);
    RPMText* speed_ = new RPMText(fonts::title2.semibold());
    Label* range_ = new Label({}, fonts::caption, ColorRole::secondary);
    Sparkline* sparkline_ = new Sparkline(500);
};

LiveFansSection::LiveFansSection(const AppModel& model, ShowDetailAction showDetail)
    : Stack(Qt::Vertical, 0), model_(model),
      tiles_(new AdaptiveGrid(260, 16), [showDetail = std::move(showDetail)] { return new Tile(showDetail); }) {
    add(tiles_.container());
}

void LiveFansSection::refresh() {
    tiles_.show(model_.liveSnapshot().fans,
                [this](Tile& tile, const FanStatus& fan) { tile.setFan(fan, model_.liveHistory()); });
}

} // namespace kelvra

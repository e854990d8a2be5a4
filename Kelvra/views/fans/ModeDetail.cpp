/*
 * Shows the settings that belong to the current cooling mode. The curve and fixed speed settings
 * exist only while their mode is chosen, whereas the note on full speed is built once and merely
 * shown or hidden.
 */
#include "Kelvra/views/fans/ModeDetail.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"
#include "Kelvra/views/components/layout/Card.h"
#include "Kelvra/views/fans/FixedSpeedSettings.h"
#include "Kelvra/views/fans/curve/CurveSettings.h"

namespace kelvra {
namespace {

QWidget* fullSpeedNote() {
    const QString text =
        localized("Every fan runs at its maximum speed. Useful for short, heavy jobs — switch back when you're done.");
    return new Card((new SymbolLabel("speaker.wave.3", text, fonts::callout, ColorRole::secondary))->wrapping());
}

} // namespace

ModeDetail::ModeDetail(AppModel& model)
    : Stack(Qt::Vertical, 0), model_(model), curve_(new Conditional<CurveSettings>(model)),
      fixedSpeed_(new Conditional<FixedSpeedSettings>(model)), fullSpeed_(fullSpeedNote()) {
    add(curve_);
    add(fixedSpeed_);
    add(fullSpeed_);
}

void ModeDetail::refresh() {
    // At most one of the three sections is present. Automatic matches none of them, so this part
    // of the page is then empty.
    const CoolingMode mode = model_.preferences().cooling().mode;
    curve_->refresh(mode == CoolingMode::curve);
    fixedSpeed_->refresh(mode == CoolingMode::fixed);
    fullSpeed_->setVisible(mode == CoolingMode::max);
}

} // namespace kelvra

/*
 * Keeps a capsule's text in step with two sources, the model's cooling state and the preferred
 * mode; a change in either rebuilds the whole label.
 */
#include "Kelvra/views/overview/CoolingModeTag.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/views/components/Presentation.h"

namespace kelvra {

CoolingModeTag::CoolingModeTag(const AppModel& model) {
    const auto refresh = [this, &model] {
        setText(coolingStateLabel(model.cooling().state(), model.preferences().cooling().mode));
    };
    connect(&model, &AppModel::coolingChanged, this, refresh);
    connect(&model.preferences(), &Preferences::coolingChanged, this, refresh);
    refresh();
}

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/components/layout/Rows.h"
#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

class AppModel;

/// A tile for each fan, which opens its history.
class LiveFansSection final : public Stack {
public:
    LiveFansSection(const AppModel& model, ShowDetailAction showDetail);

    void refresh();

private:
    class Tile;

    const AppModel& model_;
    Rows<Tile> tiles_;
};

} // namespace kelvra

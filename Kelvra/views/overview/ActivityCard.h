#pragma once

#include "Kelvra/views/components/AppActivityRow.h"
#include "Kelvra/views/components/layout/Card.h"
#include "Kelvra/views/components/layout/Rows.h"

namespace kelvra {

class AppModel;

/// The apps that use the CPU now. Somebody else has the model watch them.
class ActivityCard final : public Card {
public:
    explicit ActivityCard(const AppModel& model);

private:
    void refresh();

    const AppModel& model_;
    Label* busy_;
    Label* measuring_;
    Rows<AppActivityRow> apps_;
};

} // namespace kelvra

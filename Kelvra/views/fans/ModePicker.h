#pragma once

#include "Kelvra/views/components/layout/Stack.h"

#include <vector>

namespace kelvra {

class AppModel;
class ModeCard;

/// The four cooling modes side by side.
class ModePicker final : public Stack {
public:
    explicit ModePicker(AppModel& model);

    void refresh();

private:
    const AppModel& model_;
    std::vector<ModeCard*> cards_;
};

} // namespace kelvra

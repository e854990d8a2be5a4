#pragma once

#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

class AppModel;
class PopUp;

/// Chooses the temperature that the curve follows. A single sensor is listed only while it is the one.
class SourcePicker final : public Stack {
public:
    explicit SourcePicker(AppModel& model);

    void refresh();

private:
    const AppModel& model_;
    PopUp* popUp_;
};

} // namespace kelvra

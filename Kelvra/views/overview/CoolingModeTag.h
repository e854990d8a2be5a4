#pragma once

#include "Kelvra/views/components/controls/Capsule.h"

namespace kelvra {

class AppModel;

/// Says who drives the fans. It follows the model by itself.
class CoolingModeTag final : public Capsule {
public:
    explicit CoolingModeTag(const AppModel& model);
};

} // namespace kelvra

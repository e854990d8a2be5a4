#pragma once

#include "Kelvra/views/components/theme/Theme.h"
#include "tests/harness/app/FakeAppearance.h"

namespace kelvra {

/// The theme for a window test: light, with Reduce Motion, until the test says otherwise. Make it before any widget.
class TestTheme final {
public:
    void setDark(bool isDark) {
        appearance_.dark = isDark;
        appearance_.changed.notify();
    }

    void setReducesMotion(bool reduces) {
        appearance_.reducedMotion = reduces;
        appearance_.changed.notify();
    }

private:
    FakeAppearance appearance_;
    Theme theme_{appearance_};
};

} // namespace kelvra

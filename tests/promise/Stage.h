#pragma once

#include "tests/harness/app/TestApp.h"
#include "tests/promise/SMCTap.h"

namespace kelvra {

/// The app and its helper on one simulated Mac, each with a tap on its line to the controller.
struct Stage {
    TestApp app;
    SMCTap appLine{app.mac.hardware().smc, app.clock};
    SMCTap helperLine{app.mac.privilegedSMC(), app.clock};
    /// Another client of the helper. While it is connected, the helper does not notice that the app has gone.
    std::unique_ptr<ServiceConnection> otherClient;
    /// Empty while the app is not running.
    std::optional<Instant> launchedAt;

    explicit Stage(SimulatedModel model) : app(model) {
        app.devices.otherSMC = &appLine;
        app.helper.otherSMC = &helperLine;
    }

    /// Both programs end before the lines that they use.
    ~Stage() {
        otherClient.reset();
        app.crash();
        app.helper.crash();
    }
};

} // namespace kelvra

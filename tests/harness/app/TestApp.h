#pragma once

#include "Kelvra/model/AppDelegate.h"
#include "Kelvra/model/AppModel.h"
#include "tests/harness/app/TestPlatform.h"

namespace kelvra {

/// The real model and delegate on a test platform. Nothing happens between the calls that let time pass:
///
///     TestApp app(SimulatedModel::desktop);
///     app.mac.set("helper=enabled");
///     app.launch();
///     app.model().setMode(CoolingMode::max);
///     app.advance(5s);
///     EXPECT_TRUE(app.mac.status().fans[0].isManual);
///
/// Temperatures show in °F until the test sets a unit, because tests run in `en_US`.
class TestApp : public TestPlatform {
public:
    using TestPlatform::TestPlatform;

    /// Made when first asked for, from the platform as it is then, and idle until the launch.
    [[nodiscard]] AppModel& model();
    [[nodiscard]] Preferences& preferences() { return model().preferences(); }

    /// Finishes launching, and returns after the first tick unless the helper hangs.
    void launch();
    /// Runs the quit sequence and destroys the model, so views of it must be gone by then.
    void quit();
    /// Destroys the model without the quit sequence.
    void crash();
    /// Quits and launches again, with the same defaults, files and Mac.
    void relaunch();

    /// Lets the time pass, and then has Qt deliver what that left in its event queue.
    void advance(Seconds duration);
    /// Runs everything that is due now, such as a forced tick or the answer to a request.
    void settle() { advance(0s); }
    /// Has the model tick now.
    void tick();

private:
    std::optional<AppModel> model_;
    std::optional<AppDelegate> delegate_;
};

} // namespace kelvra

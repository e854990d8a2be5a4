#pragma once

#include "Kelvra/model/AppDelegate.h"
#include "Kelvra/model/AppModel.h"

namespace kelvra {

/// The whole app, launched, on whichever platform it is given. Needs the `QApplication`, and its event loop to run.
class KelvraApp final {
public:
    /// The title is the main window's.
    KelvraApp(const Platform& platform, const QString& title);

    [[nodiscard]] AppModel& model() { return model_; }

private:
    AppModel model_;
    AppDelegate delegate_{model_};
};

/// Runs the app until it quits, and returns the exit status.
[[nodiscard]] int runApp(const Platform& platform, const QString& title);

} // namespace kelvra

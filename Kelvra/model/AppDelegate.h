#pragma once

#include "support/Subscription.h"

#include <vector>

namespace kelvra {

class AppModel;

/// Ties the model to the life of the process: launch, reopening, clicked notifications and the quit sequence. The model
/// must outlive it.
class AppDelegate final {
public:
    explicit AppDelegate(AppModel& model);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    /// Call once, when the windows are set up.
    void applicationDidFinishLaunching();

private:
    void reopen();

    AppModel& model_;
    std::vector<Subscription> observers_;
};

} // namespace kelvra

#pragma once

#include "support/Subscription.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kelvra {

/// The entry of the bundle's information that names the update feed.
inline constexpr std::string_view updateFeedKey = "KelvraUpdateFeedURL";

/// Checks the bundle's feed on a schedule and on request, and reports in windows of its own. For the main thread.
class Updater {
public:
    virtual ~Updater() = default;
    virtual void checkForUpdates() = 0;
    [[nodiscard]] virtual bool canCheckForUpdates() const = 0;
    virtual Subscription onCanCheckChange(std::function<void()> handler) = 0;

    [[nodiscard]] virtual bool automaticallyChecks() const = 0;
    virtual void setAutomaticallyChecks(bool checks) = 0;
    [[nodiscard]] virtual bool automaticallyDownloads() const = 0;
    virtual void setAutomaticallyDownloads(bool downloads) = 0;
};

/// Makes an updater whose schedule is running; null for a bundle that cannot be updated.
using UpdaterFactory = std::function<std::unique_ptr<Updater>()>;

} // namespace kelvra

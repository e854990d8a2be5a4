#pragma once

#include "platform/Bundle.h"
#include "platform/Updater.h"

#include <QObject>

namespace kelvra {

/// The app's version and its updater. Only an app bundle that names a feed has one; without it nothing can be checked,
/// and both switches stay off.
class UpdateManager final : public QObject {
    Q_OBJECT

public:
    UpdateManager(const Bundle& bundle, const UpdaterFactory& makeUpdater);

    /// "dev" for a bundle that names none.
    [[nodiscard]] const std::string& appVersion() const { return appVersion_; }

    /// Null when this build cannot be updated. Never changes.
    [[nodiscard]] const Updater* controller() const { return controller_.get(); }

    [[nodiscard]] bool canCheckForUpdates() const { return canCheckForUpdates_; }
    void checkForUpdates();

    [[nodiscard]] bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool checks);

    [[nodiscard]] bool automaticallyDownloadsUpdates() const;
    void setAutomaticallyDownloadsUpdates(bool downloads);

Q_SIGNALS:
    void canCheckForUpdatesChanged();
    void automaticallyChecksForUpdatesChanged();
    void automaticallyDownloadsUpdatesChanged();

private:
    void mirrorCanCheck();

    std::string appVersion_;
    std::unique_ptr<Updater> controller_;
    bool canCheckForUpdates_ = false;
    Subscription canCheckObservation_;
};

} // namespace kelvra

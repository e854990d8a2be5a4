/*
 * Puts an updater that may not exist behind one interface: without it the getters read as false
 * and requests do nothing. The constructor decides once whether to make it, and from then on its
 * can-check state is mirrored here.
 */
#include "Kelvra/services/UpdateManager.h"

namespace kelvra {

namespace {

bool isUpdatable(const Bundle& bundle) {
    return bundle.path.extension() == ".app" && bundle.info.contains(updateFeedKey);
}

} // namespace

UpdateManager::UpdateManager(const Bundle& bundle, const UpdaterFactory& makeUpdater)
    : appVersion_(bundle.version()), controller_(makeUpdater && isUpdatable(bundle) ? makeUpdater() : nullptr) {
    if (!controller_)
        return;
    canCheckObservation_ = controller_->onCanCheckChange([this] { mirrorCanCheck(); });
    // Takes over the state the updater has now, without waiting for its first change.
    mirrorCanCheck();
}

void UpdateManager::checkForUpdates() {
    if (controller_)
        controller_->checkForUpdates();
}

bool UpdateManager::automaticallyChecksForUpdates() const {
    return controller_ && controller_->automaticallyChecks();
}

void UpdateManager::setAutomaticallyChecksForUpdates(bool checks) {
    if (controller_)
        controller_->setAutomaticallyChecks(checks);
    // Sent without an updater too, so a listener that reads the value back gets false again.
    Q_EMIT automaticallyChecksForUpdatesChanged();
}

bool UpdateManager::automaticallyDownloadsUpdates() const {
    return controller_ && controller_->automaticallyDownloads();
}

void UpdateManager::setAutomaticallyDownloadsUpdates(bool downloads) {
    if (controller_)
        controller_->setAutomaticallyDownloads(downloads);
    Q_EMIT automaticallyDownloadsUpdatesChanged();
}

void UpdateManager::mirrorCanCheck() {
    const bool canCheck = controller_->canCheckForUpdates();
    // The new value is stored before the signal goes out, so a slot that calls the getter already
    // sees it.
    if (std::exchange(canCheckForUpdates_, canCheck) != canCheck)
        Q_EMIT canCheckForUpdatesChanged();
}

} // namespace kelvra

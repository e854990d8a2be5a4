/*
 * Runs UpdateManager over a fake updater whose State, owned by the test, records what the manager
 * passes down and lets the test change what the updater reports. Bundles that fail a condition
 * must leave a manager without a controller on which every call does nothing. With a fitting
 * bundle, calls reach the updater and its changes come back as a signal.
 */
#include "Kelvra/services/UpdateManager.h"

#include "tests/harness/app/FakeUpdater.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kelvra {
namespace {

const PropertyDictionary withFeed{{std::string(updateFeedKey), std::string()}};

TEST(UpdateManager, NeedsAnAppBundleThatNamesAFeed) {
    FakeUpdater::State updater;
    // Each bundle fails one condition: the first ends in ".App", so the suffix is matched with its
    // case, the second has no such suffix, and the third names no feed.
    for (const Bundle& bundle :
         {Bundle{"/Kelvra.App", withFeed}, Bundle{"/build", withFeed}, Bundle{"/Kelvra.app", {}}}) {
        UpdateManager updates(bundle, FakeUpdater::factory(updater));
        updates.checkForUpdates();
        updates.setAutomaticallyChecksForUpdates(true);
        updates.setAutomaticallyDownloadsUpdates(true);
        EXPECT_EQ(updates.controller(), nullptr) << bundle.path;
        EXPECT_FALSE(updates.canCheckForUpdates() || updates.automaticallyChecksForUpdates() ||
                     updates.automaticallyDownloadsUpdates());
        EXPECT_EQ(updates.appVersion(), "dev");
    }
}

TEST(UpdateManager, MirrorsAndDrivesItsUpdater) {
    FakeUpdater::State updater;
    UpdateManager updates({"/Kelvra.app", withFeed}, FakeUpdater::factory(updater));
    EXPECT_TRUE(updates.canCheckForUpdates());

    const QSignalSpy changes(&updates, &UpdateManager::canCheckForUpdatesChanged);
    updates.checkForUpdates();
    updater.setCanCheck(false);
    // Repeating the value must not signal again, which is why one change is counted.
    updater.setCanCheck(false);
    EXPECT_EQ(updater.checks, 1);
    EXPECT_FALSE(updates.canCheckForUpdates());
    EXPECT_EQ(changes.count(), 1);

    updates.setAutomaticallyDownloadsUpdates(true);
    EXPECT_TRUE(updater.downloadsAutomatically && updates.automaticallyDownloadsUpdates());
    EXPECT_FALSE(updates.automaticallyChecksForUpdates());
    updates.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater.checksAutomatically && updates.automaticallyChecksForUpdates());
}

} // namespace
} // namespace kelvra

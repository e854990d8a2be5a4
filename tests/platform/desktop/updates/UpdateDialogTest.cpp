/*
 * Takes one dialog from checking to installed, presses Return along the way and counts the signals
 * it sends.
 */
#include "platform/desktop/updates/UpdateDialog.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kelvra {
namespace {

TEST(UpdateDialog, ReturnInstallsAndAcknowledgesButNeverCancels) {
    UpdateDialog dialog;
    const QSignalSpy installs(&dialog, &UpdateDialog::installRequested);
    const QSignalSpy dismissals(&dialog, &UpdateDialog::rejected);
    dialog.showChecking();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The key goes to the window, not to a chosen button, so the dialog itself decides what Return
    // does; the window must be active first.
    const auto pressReturn = [&] { QTest::keyClick(dialog.windowHandle(), Qt::Key_Return); };

    pressReturn();
    dialog.showOffer("1.3", "1.2");
    pressReturn();
    dialog.showDownloading(0.5);
    pressReturn();
    EXPECT_EQ(installs.count(), 1);
    EXPECT_EQ(dismissals.count(), 0);

    dialog.showInstalling();
    dialog.showInstalled("1.3");
    pressReturn();
    EXPECT_EQ(dismissals.count(), 1);
}

} // namespace
} // namespace kelvra

/*
 * The same file is revealed twice, first without a file manager on the bus and then with one, to
 * check the fallback and the preferred way in turn.
 */
#include "platform/desktop/DesktopWorkspace.h"

#include "tests/harness/Environment.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/desktop/EventuallyWithEvents.h"
#include "tests/harness/desktop/StandInService.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

TEST(DesktopWorkspace, RevealsThroughTheFileManagerOrElseOpensTheFolder) {
    const TemporaryFolder programs;
    // A fake xdg-open that writes its first argument to a file beside itself.
    std::filesystem::permissions(programs.write("xdg-open", "#!/bin/sh\necho \"$1\" >\"$0.argument\"\n"),
                                 std::filesystem::perms::owner_all);
    // The fake's folder comes first, so it is found before any installed xdg-open.
    const Subscription found = withVariable("PATH", programs.path().string() + ":/usr/bin:/bin");
    const ManualClock clock;
    RecordingLog log(clock);
    PrivateBus bus;
    DesktopWorkspace workspace(bus.connection(), Logger(log, "test", "workspace"));

    // Nobody offers the file manager's name yet, so the parent folder is opened and the file's own
    // name is dropped.
    workspace.reveal("/My Files/#1.txt");
    EXPECT_TRUE(
        eventuallyWithEvents([&] { return readFile(programs / "xdg-open.argument") == "file:///My%20Files\n"; }));

    StandInService fileManager(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                               "org.freedesktop.FileManager1");
    fileManager.addMethod("ShowItems", "ass", "", "");
    workspace.reveal("/My Files/#1.txt");
    // The # must become %23, or it would start a fragment and cut the URL off before the file
    // name.
    EXPECT_EQ(fileManager.callsOf("ShowItems").at(0).front().toStringList(),
              QStringList{"file:///My%20Files/%231.txt"});
}

} // namespace
} // namespace kelvra

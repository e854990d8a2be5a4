/*
 * Sets the environment that Qt reads when its application is created: the off-screen platform,
 * with its screen described by a file in the temporary home.
 */
#include "tools/tour/PrivateDesktop.h"

#include "tests/harness/Environment.h"

#include <QString>

#include <fmt/core.h>

#include <cstdlib>

namespace kelvra {
namespace {

/// Off screen, Qt complains about every window that it cannot raise.
void printUnlessExpected(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (!message.startsWith("This plugin does not support"))
        fmt::print(stderr, "{}\n", message.toStdString());
}

} // namespace

PrivateDesktop::PrivateDesktop() {
    leaveTheDesktop();
    moveHomeTo(home_.path());
    // With the scale factor of 2 set below, this screen measures 1728 by 1117 in Qt's own units.
    const Path screens = home_.write("screens.json", R"({"screens": [{"width": 3456, "height": 2234}]})");
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens.string()).c_str(), 1);
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    qInstallMessageHandler(printUnlessExpected);
}

} // namespace kelvra

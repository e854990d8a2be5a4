#include "platform/desktop/DesktopAppearance.h"

#include "tests/harness/Environment.h"
#include "tests/harness/desktop/EventuallyWithEvents.h"
#include "tests/harness/desktop/StandInService.h"

#include <QDBusVariant>

#include <gtest/gtest.h>

namespace kelvra {
namespace {

TEST(DesktopAppearance, FollowsTheSettingsPortal) {
    PrivateBus bus;
    StandInService portal(bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                          "org.freedesktop.portal.Settings");
    portal.addMethod("ReadAll", "as", "a{sa{sv}}",
                     "ret = {'org.freedesktop.appearance': {'color-scheme': dbus.UInt32(1)}}");
    DesktopAppearance appearance(bus.connection());
    int changes = 0;
    const Subscription counts = appearance.onChange([&] { ++changes; });
    // The initial answer has to arrive before the steps begin, or its callback would be counted in
    // the first of them.
    ASSERT_TRUE(eventuallyWithEvents([&] { return appearance.isDark(); }));

    const struct {
        const char* group;
        const char* key;
        QVariant value;
        // Each step starts from the state the previous one left. The last flag has the opposite
        // sense: animations switched off mean that motion is reduced.
        bool reducesMotion;
    } steps[] = {{"org.freedesktop.appearance", "color-scheme", 0U, false},
                 {"org.freedesktop.appearance", "reduced-motion", 1U, true},
                 {"org.freedesktop.appearance", "reduced-motion", 0U, false},
                 {"org.gnome.desktop.interface", "enable-animations", false, true}};
    for (const auto& [group, key, value, reducesMotion] : steps) {
        // Reset before the signal is sent, so the count covers this step alone.
        changes = 0;
        portal.emitSignal("SettingChanged", "ssv", {group, key, value});
        ASSERT_TRUE(eventuallyWithEvents([&] { return changes == 1; })) << key;
        EXPECT_FALSE(appearance.isDark()) << key;
        EXPECT_EQ(appearance.reducesMotion(), reducesMotion) << key;
    }
}

TEST(DesktopAppearance, FollowsAPortalThatStartsLater) {
    PrivateBus bus;
    DesktopAppearance appearance(bus.connection());
    int changes = 0;
    const Subscription counts = appearance.onChange([&] { ++changes; });
    // Lets the object meet a bus without a portal first, so what follows tests recovery and not a
    // slow start.
    QCoreApplication::processEvents();
    ASSERT_FALSE(appearance.isDark());

    // It takes the portal's name only once it can answer.
    const QString portalName = "org.freedesktop.portal.Desktop";
    // Registered under another name, so the object is on the bus but can't yet be found as the
    // portal. Start then claims the real name on the same connection.
    StandInService portal(bus, "test.Portal", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings");
    portal.addMethod("ReadAll", "as", "a{sa{sv}}",
                     "ret = {'org.freedesktop.appearance': {'color-scheme': dbus.UInt32(1)}}");
    portal.addMethod("Start", "", "", "self.connection.request_name('" + portalName + "')");
    portal.call("Start");
    ASSERT_TRUE(eventuallyWithEvents([&] { return appearance.isDark(); }));
    EXPECT_EQ(changes, 1);

    // Signals must be followed from a portal that came late as well, not just its first answer.
    portal.emitSignal("SettingChanged", "ssv", {"org.freedesktop.appearance", "color-scheme", 2U});
    EXPECT_TRUE(eventuallyWithEvents([&] { return !appearance.isDark(); }));
}

TEST(DesktopAppearance, FollowsTheNamedThemeWithoutABus) {
    for (const auto& [theme, isDark] : {std::pair{"Adwaita:dark", true}, {"Adwaita", false}, {"", false}}) {
        // Held for the whole pass, so the variable is set while the object is created and asked.
        const Subscription named = withVariable("GTK_THEME", theme);
        EXPECT_EQ(DesktopAppearance(QDBusConnection::sessionBus()).isDark(), isDark) << theme;
    }
}

} // namespace
} // namespace kelvra

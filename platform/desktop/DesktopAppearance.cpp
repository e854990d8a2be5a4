/*
 * Decides whether the app looks dark and whether it moves less, from the settings portal on the
 * session bus. The constructor takes a first guess, subscribes to changes and then reads the
 * settings in bulk, and again whenever the portal registers. Bulk replies and single change
 * signals both go through apply, which notifies observers only if an answer they can see has
 * changed.
 */
#include "platform/desktop/DesktopAppearance.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace kelvra {

namespace {

constexpr auto portalService = "org.freedesktop.portal.Desktop";
constexpr auto commonSettings = "org.freedesktop.appearance";
/// Portals older than the common "reduced-motion" tell of it only here.
constexpr auto gnomeSettings = "org.gnome.desktop.interface";

bool startedDark() {
    // A theme name settles it alone: "Adwaita:dark" means dark, and "Adwaita" means light without
    // a look at the palette.
    if (const QString theme = qEnvironmentVariable("GTK_THEME"); !theme.isEmpty())
        return theme.contains("dark", Qt::CaseInsensitive);
    // A window of lightness 50 under text of 230 counts as dark; a tie counts as light.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

} // namespace

DesktopAppearance::DesktopAppearance(const QDBusConnection& sessionBus)
    : portal_(sessionBus, {.service = portalService,
                           .path = "/org/freedesktop/portal/desktop",
                           .interface = "org.freedesktop.portal.Settings"}),
      portalStarts_(portalService, sessionBus, QDBusServiceWatcher::WatchForRegistration), isDark_(startedDark()) {
    portal_.onSignal("SettingChanged", [this](const QVariantList& arguments) {
        // For a missing argument value() gives an empty variant, hence an empty group or key,
        // which apply ignores.
        apply(arguments.value(0).toString(), arguments.value(1).toString(),
              arguments.value(2).value<QDBusVariant>().variant());
    });
    // Under a bare window manager the portal may start long after the app, and a desktop may restart its portal.
    QObject::connect(&portalStarts_, &QDBusServiceWatcher::serviceRegistered, &portalStarts_, [this] { readAll(); });
    readAll();
}

void DesktopAppearance::readAll() {
    portal_.call("ReadAll", {QStringList{commonSettings, gnomeSettings}}, [this](const QDBusMessage& reply) {
        // A failed call or a reply of another shape leaves the present answers standing.
        if (!succeeded(reply) || reply.signature() != "a{sa{sv}}")
            return;
        const auto groups = qdbus_cast<QMap<QString, QVariantMap>>(reply.arguments().value(0));
        for (const auto& [group, settings] : groups.asKeyValueRange())
            for (const auto& [key, value] : settings.asKeyValueRange())
                apply(group, key, value);
    });
}

Subscription DesktopAppearance::onChange(std::function<void()> handler) {
    return changes_.add(std::move(handler));
}

void DesktopAppearance::apply(const QString& group, const QString& key, const QVariant& value) {
    // Compares the answers, not the fields: with less motion already preferred, turning animations
    // off changes nothing for observers and stays quiet.
    const std::pair before(isDark(), reducesMotion());
    if (group == commonSettings && key == "color-scheme")
        setColorScheme(ColorScheme{value.toUInt()});
    else if (group == commonSettings && key == "reduced-motion")
        prefersLessMotion_ = value.toUInt() == 1;
    else if (group == gnomeSettings && key == "enable-animations")
        animates_ = value.toBool();
    if (std::pair(isDark(), reducesMotion()) != before)
        changes_.notify();
}

// A first reply of 0 equals the initial value and keeps the starting guess, while 1 followed by 0
// goes dark and then light.
void DesktopAppearance::setColorScheme(ColorScheme scheme) {
    // GNOME calls light "no preference", so a change to that ends the dark, whatever the app started with.
    if (std::exchange(colorScheme_, scheme) != scheme)
        isDark_ = scheme == ColorScheme::dark;
}

} // namespace kelvra

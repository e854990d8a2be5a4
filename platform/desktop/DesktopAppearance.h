#pragma once

#include "platform/Appearance.h"
#include "platform/desktop/BusObject.h"
#include "support/Observers.h"

#include <QDBusServiceWatcher>

namespace kelvra {

/// Follows the desktop's settings portal, also one that starts later or starts again. Until that answers, or where it
/// has no preference, `GTK_THEME` and the palette that Qt started with decide, so this is to be made before the app
/// sets a palette of its own.
class DesktopAppearance final : public Appearance {
public:
    explicit DesktopAppearance(const QDBusConnection& sessionBus);

    [[nodiscard]] bool isDark() const override { return isDark_; }
    [[nodiscard]] bool reducesMotion() const override { return prefersLessMotion_ || !animates_; }
    Subscription onChange(std::function<void()> handler) override;

private:
    enum class ColorScheme : uint { noPreference, dark, light };

    void readAll();
    void apply(const QString& group, const QString& key, const QVariant& value);
    void setColorScheme(ColorScheme scheme);

    BusObject portal_;
    QDBusServiceWatcher portalStarts_;
    ColorScheme colorScheme_ = ColorScheme::noPreference;
    bool isDark_;
    bool prefersLessMotion_ = false;
    bool animates_ = true;
    Observers<> changes_;
};

} // namespace kelvra

#pragma once

#include "Kelvra/services/MenuBarDisplay.h"
#include "KelvraCore/control/CoolingSettings.h"
#include "KelvraCore/control/PowerProfiles.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"
#include "KelvraCore/monitoring/TemperatureUnit.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "support/Numbers.h"

#include <QObject>

namespace kelvra {

/// The user's settings. They are validated once, when they are read at launch. Every assignment is written to the store
/// at once, and is signalled when it changed the value.
class Preferences final : public QObject {
    Q_OBJECT

public:
    static constexpr std::array<Seconds, 3> refreshIntervals{1s, 2s, 5s};
    static constexpr std::array<Seconds, 3> loggingIntervals{5s, 10s, 60s};
    /// In whole °C.
    static constexpr ClosedRange<double> alertThresholds{70, 105};

    Preferences(Defaults& defaults, const Clock& clock);

    [[nodiscard]] TemperatureUnit unit() const { return unit_; }
    void setUnit(TemperatureUnit unit);

    [[nodiscard]] Seconds refreshInterval() const { return refreshInterval_; }
    void setRefreshInterval(Seconds interval);

    [[nodiscard]] MenuBarDisplay menuBarDisplay() const { return menuBarDisplay_; }
    void setMenuBarDisplay(MenuBarDisplay display);

    [[nodiscard]] const std::optional<std::string>& menuBarSensorID() const { return menuBarSensorID_; }
    void setMenuBarSensorID(std::optional<std::string> id);

    [[nodiscard]] bool showsUnidentifiedSensors() const { return showsUnidentifiedSensors_; }
    /// The same, as a snapshot asks for it.
    [[nodiscard]] UnidentifiedSensors unidentifiedSensors() const {
        return showsUnidentifiedSensors_ ? UnidentifiedSensors::included : UnidentifiedSensors::excluded;
    }
    void setShowsUnidentifiedSensors(bool shows);

    [[nodiscard]] bool showsDockIcon() const { return showsDockIcon_; }
    void setShowsDockIcon(bool shows);

    [[nodiscard]] bool alertsEnabled() const { return alertsEnabled_; }
    void setAlertsEnabled(bool isEnabled);

    /// In °C.
    [[nodiscard]] double alertThreshold() const { return alertThreshold_; }
    void setAlertThreshold(double celsius);

    [[nodiscard]] bool loggingEnabled() const { return loggingEnabled_; }
    void setLoggingEnabled(bool isEnabled);

    [[nodiscard]] Seconds loggingInterval() const { return loggingInterval_; }
    void setLoggingInterval(Seconds interval);

    [[nodiscard]] const CoolingSettings& cooling() const { return cooling_; }
    void setCooling(CoolingSettings settings);
    /// Changes the settings in place, saves them and signals, whether or not they differ afterwards.
    void editCooling(const std::function<void(CoolingSettings&)>& edit);

    [[nodiscard]] const PowerProfiles& powerProfiles() const { return powerProfiles_; }
    void setPowerProfiles(PowerProfiles profiles);
    /// As `editCooling`.
    void editPowerProfiles(const std::function<void(PowerProfiles&)>& edit);

    /// In the order of pinning.
    [[nodiscard]] const std::vector<std::string>& pinnedSensorIDs() const { return pinnedSensorIDs_; }
    void setPinnedSensorIDs(std::vector<std::string> ids);
    void togglePin(const std::string& sensorID);

    [[nodiscard]] Date firstLaunchDate() const { return firstLaunchDate_; }

    /// The settings file that could not be read, when no change will outlast this run.
    [[nodiscard]] std::optional<std::string> unsavableFile() const { return defaults_.unsavableFile(); }

Q_SIGNALS:
    void unitChanged();
    void refreshIntervalChanged();
    void menuBarDisplayChanged();
    void menuBarSensorIDChanged();
    void showsUnidentifiedSensorsChanged();
    void showsDockIconChanged();
    void alertsEnabledChanged();
    void alertThresholdChanged();
    void loggingEnabledChanged();
    void loggingIntervalChanged();
    void coolingChanged();
    void powerProfilesChanged();
    void pinnedSensorIDsChanged();

private:
    template <class T>
    void assign(T& setting, T value, const char* key, void (Preferences::*changed)());

    Defaults& defaults_;
    TemperatureUnit unit_;
    Seconds refreshInterval_;
    MenuBarDisplay menuBarDisplay_;
    std::optional<std::string> menuBarSensorID_;
    bool showsUnidentifiedSensors_;
    bool showsDockIcon_;
    bool alertsEnabled_;
    double alertThreshold_;
    bool loggingEnabled_;
    Seconds loggingInterval_;
    CoolingSettings cooling_;
    PowerProfiles powerProfiles_;
    std::vector<std::string> pinnedSensorIDs_;
    Date firstLaunchDate_;
};

} // namespace kelvra

#pragma once

#include "Kelvra/model/ActivitySampler.h"
#include "Kelvra/model/CSVRecorder.h"
#include "Kelvra/model/InsightKeeper.h"
#include "Kelvra/model/MenuBarContent.h"
#include "Kelvra/model/SamplingLoop.h"
#include "Kelvra/model/ThermalStatus.h"
#include "Kelvra/services/AlertCenter.h"
#include "Kelvra/services/HelperManager.h"
#include "Kelvra/services/Preferences.h"
#include "Kelvra/services/UpdateManager.h"
#include "Kelvra/services/WindowPresenter.h"
#include "KelvraCore/control/FanControlEngine.h"
#include "KelvraCore/insights/HistoryStore.h"
#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "platform/Platform.h"

namespace kelvra {

/// Owns the app's services and the live data that every screen shows, and runs the one loop that feeds them. For the
/// main thread. Its tasks go on when nobody awaits them; destroying the model, which is safe at any turn of the event
/// loop, abandons them.
class AppModel final : public QObject {
    Q_OBJECT

public:
    explicit AppModel(const Platform& platform);
    ~AppModel() override;

    /// Loads the insights, starts to follow sleep and the power source, and starts the loop. Later calls do nothing.
    void start();
    /// Ends the loop, hands the fans back (which may block briefly) and saves the insights.
    void shutdown();
    /// Whether the hardware has answered what it was asked by the deadline. Until it has, it holds a thread that the
    /// model would have to wait for when it goes. Only for the real app, whose actors have threads of their own.
    [[nodiscard]] bool finishesReadingBy(std::chrono::steady_clock::time_point deadline) {
        return monitor_.finishesBy(deadline);
    }

    [[nodiscard]] const Platform& platform() const { return platform_; }
    [[nodiscard]] Preferences& preferences() { return preferences_; }
    [[nodiscard]] const Preferences& preferences() const { return preferences_; }
    [[nodiscard]] HelperManager& helper() { return helper_; }
    [[nodiscard]] const HelperManager& helper() const { return helper_; }
    [[nodiscard]] UpdateManager& updates() { return updates_; }
    [[nodiscard]] const UpdateManager& updates() const { return updates_; }
    [[nodiscard]] WindowPresenter& windows() { return windows_; }
    [[nodiscard]] const FanControlEngine& cooling() const { return cooling_; }
    [[nodiscard]] const CSVRecorder& logger() const { return logger_; }

    // Each of these has a signal of its own.
    [[nodiscard]] ThermalState thermalState() const { return thermalState_; }
    /// Whether there has been a snapshot.
    [[nodiscard]] bool hasStarted() const { return hasStarted_; }
    /// The five busiest at most. Empty, like the next, unless somebody watches the activity.
    [[nodiscard]] const std::vector<AppActivity>& topApps() const { return activity_.topApps(); }
    /// In percent of the whole Mac.
    [[nodiscard]] std::optional<double> cpuBusy() const { return activity_.cpuBusy(); }
    [[nodiscard]] const MenuBarContent& menuBarContent() const { return menuBarContent_; }
    [[nodiscard]] std::int64_t displayRevision() const { return displayRevision_; }

    // The live data, and what follows from it. Views that show it redraw when the display revision changes.
    [[nodiscard]] const HardwareSnapshot& liveSnapshot() const { return liveSnapshot_; }
    [[nodiscard]] const HistoryStore& liveHistory() const { return liveHistory_; }
    [[nodiscard]] const InsightsData& liveInsights() const { return insights_.insights(); }
    [[nodiscard]] const HotMomentRecorder& hotMoments() const { return insights_.hotMoments(); }
    /// Those that the user wants to see, in display order.
    [[nodiscard]] std::vector<SensorReading> readings() const;
    [[nodiscard]] ThermalStatus thermalStatus() const;
    /// The chosen sensor's, else the hottest CPU's, else the hottest.
    [[nodiscard]] std::optional<SensorReading> menuBarReading() const;
    [[nodiscard]] std::optional<double> fastestFanRPM() const;
    /// The first of the top apps that is the user's own and takes at least half a core.
    [[nodiscard]] std::optional<AppActivity> busiestApp() const;
    [[nodiscard]] std::optional<CoolingComparison> coolingComparison() const;

    /// Raises the display revision now, and with every tick while the result, which may outlive the model, is held.
    Subscription keepVisible();
    /// Keeps `topApps` and `cpuBusy` up to date while the result, which may outlive the model, is held.
    Subscription watchActivity() { return activity_.watch(); }

    /// Has the next tick start at once, for instance to apply changed cooling settings.
    void cancelPendingSleep() { loop_.cancelPendingSleep(); }
    void refreshMenuBarContent();
    void setMode(CoolingMode mode);
    void setPowerProfilesEnabled(bool isEnabled);
    /// Turning them on asks the system for permission, and takes effect only once that is granted.
    Task<> setAlertsEnabled(bool isEnabled);
    Task<> rediscoverSensors();
    void clearHotMoments();

    /// The text of the diagnostics report.
    Task<std::string> exportDiagnostics();
    /// Lets the user save that report.
    Task<> saveDiagnostics();

Q_SIGNALS:
    void thermalStateChanged();
    void hasStartedChanged();
    void topAppsChanged();
    void cpuBusyChanged();
    void menuBarContentChanged();
    void displayRevisionChanged();
    /// The fan engine's state, its curve temperature or its heat protection changed.
    void coolingChanged();

private:
    void observeWorkspace();
    void powerSourceChanged();
    void applyPowerProfile();
    Task<> startLoop();
    Task<> readThermalState();
    Task<> forgetBattery();
    Task<> rereadBattery();

    Task<> tick();
    [[nodiscard]] Seconds tickInterval() const;
    Task<MachineSample> takeSample();
    void publish(const MachineSample& sample);
    [[nodiscard]] std::optional<CoolingController> controllerToLearnFrom() const;
    Task<> updateFans();
    void setThermalState(ThermalState state);
    void raiseDisplayRevision();

    Platform platform_;
    Logger log_;
    Preferences preferences_;
    HelperManager helper_;
    UpdateManager updates_;
    WindowPresenter windows_;
    AlertCenter alerts_;
    FanControlEngine cooling_;
    InsightKeeper insights_;
    ActivitySampler activity_;
    CSVRecorder logger_;
    Actor<HardwareMonitor> monitor_;
    SamplingLoop loop_;

    HardwareSnapshot liveSnapshot_;
    HistoryStore liveHistory_;
    ThermalState thermalState_ = ThermalState::nominal;
    bool hasStarted_ = false;
    MenuBarContent menuBarContent_;
    std::int64_t displayRevision_ = 0;
    int visibleViews_ = 0;
    std::string lastCoolingState_;
    std::optional<PowerSource> powerSource_;
    std::vector<Subscription> observers_;
    Subscription powerSourceNotification_;
    Lifetime lifetime_;
};

} // namespace kelvra

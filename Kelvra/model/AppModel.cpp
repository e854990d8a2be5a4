#include "Kelvra/model/AppModel.h"

#include "Kelvra/model/CoolingStatusText.h"
#include "Kelvra/model/DiagnosticsExport.h"
#include "platform/LogSubsystem.h"

#include <fmt/core.h>

// The coroutines here wait only for members, which abandon them when they go, or for callbacks that a lifetime guards.
// So none goes on after the model is gone.
namespace kelvra {

namespace {

/// While the app may have to drive the fans.
constexpr Seconds controlInterval = 1s;

constexpr std::size_t historyCapacity = 300;
constexpr Seconds historyBucketDuration = 10s;
constexpr std::size_t historyBucketCapacity = 360;

/// In percent of one core.
constexpr double busyAppThreshold = 50;

} // namespace

AppModel::AppModel(const Platform& platform)
    : platform_(platform), log_(platform.log, logSubsystem, "model"), preferences_(platform.defaults, platform.clock),
      helper_(platform.connector, platform.serviceManager, platform.scripts, platform.defaults, platform.bundle,
              platform.mainQueue, platform.log),
      updates_(platform.bundle, platform.makeUpdater),
      windows_(platform.application, platform.mainQueue, [this] { return preferences_.showsDockIcon(); }),
      alerts_(platform.notifications, platform.bundle),
      cooling_(helper_, platform.clock, [this] { Q_EMIT coolingChanged(); }),
      insights_(InsightsFile::defaultURL(platform.user.applicationSupportFolder), platform.clock, log_),
      activity_(platform.processes, platform.clock, platform.mainQueue, insights_.hotMoments(), log_),
      logger_(CSVLogger::defaultDirectory(platform.user.applicationSupportFolder), platform.clock, platform.mainQueue,
              log_),
      monitor_(platform.clock, platform.mainQueue, "kelvra-monitor", platform.hardware, std::ref(platform.clock)),
      loop_(platform.mainQueue, log_, std::bind_front(&AppModel::tick, this),
            std::bind_front(&AppModel::tickInterval, this)),
      liveHistory_(historyCapacity, historyBucketDuration, historyBucketCapacity) {
    connect(&activity_, &ActivitySampler::topAppsChanged, this, &AppModel::topAppsChanged);
    connect(&activity_, &ActivitySampler::cpuBusyChanged, this, &AppModel::cpuBusyChanged);
    readThermalState();
}

AppModel::~AppModel() = default;

void AppModel::start() {
    if (!observers_.empty())
        return;
    insights_.load();
    observeWorkspace();
    powerSourceNotification_ = platform_.powerSupply.onChange([this] { powerSourceChanged(); });
    powerSourceChanged();
    startLoop();
}

void AppModel::shutdown() {
    loop_.stop();
    cooling_.shutdown();
    insights_.saveInsights();
    logger_.close();
}

void AppModel::observeWorkspace() {
    observers_.push_back(platform_.sleep.onWillSleep([this](const SleepWatcher::Delay& delay) {
        // The completion holds the delay, so the machine stays awake until the fans are back.
        cooling_.suspend([delay] {});
    }));
    observers_.push_back(platform_.sleep.onDidWake([this] {
        cooling_.resume();
        // The battery may have been changed or unplugged meanwhile, however short the sleep was.
        rereadBattery();
    }));
    observers_.push_back(platform_.application.onDidBecomeActive([this] { helper_.refreshStatus(); }));
}

void AppModel::powerSourceChanged() {
    const auto source = currentPowerSource(platform_.powerSupply);
    if (!source)
        return;
    if (source == powerSource_) {
        // The battery may have changed all the same, as when it begins to charge a moment after the plug, or when the
        // source changed and back again: the next tick reads it afresh.
        forgetBattery();
        return;
    }
    const auto previous = std::exchange(powerSource_, source);
    // Asked first, so that the tick which a change of mode forces cannot overtake it and show the old battery.
    if (previous)
        rereadBattery();
    applyPowerProfile();
}

void AppModel::applyPowerProfile() {
    const PowerProfiles& profiles = preferences_.powerProfiles();
    if (profiles.isEnabled && powerSource_)
        setMode(profiles.mode(*powerSource_));
}

Task<> AppModel::startLoop() {
    co_await helper_.refreshStatus();
    loop_.start();
}

Task<> AppModel::readThermalState() {
    const auto read = [&pressure = platform_.hardware.thermalPressure](HardwareMonitor&) { return pressure.state(); };
    const ThermalState state = co_await monitor_.call(read);
    setThermalState(state);
}

Task<> AppModel::forgetBattery() {
    co_await monitor_.call(&HardwareMonitor::invalidateBattery);
}

Task<> AppModel::rereadBattery() {
    co_await monitor_.call(&HardwareMonitor::invalidateBattery);
    cancelPendingSleep();
}

Task<> AppModel::tick() {
    const MachineSample sample = co_await takeSample();
    // One that the machine slept through tells how it was before, and is neither shown, nor learned from, nor logged,
    // nor cooled by. The clock tells, since the system may tell of the wake only later.
    if (hasSleptBetween(sample.snapshot.timeAsleep, platform_.clock.timeAsleep()))
        co_return;
    publish(sample);
    insights_.recordCoolingSample(sample, controllerToLearnFrom());
    if (activity_.isDue())
        co_await activity_.sampleActivity();
    co_await updateFans();
    alerts_.evaluate(liveSnapshot_, preferences_);
    if (preferences_.loggingEnabled() && logger_.isDue(liveSnapshot_.date, preferences_.loggingInterval()))
        co_await logger_.append(liveSnapshot_);
}

Seconds AppModel::tickInterval() const {
    const Seconds interval =
        preferences_.cooling().needsFanHelper() && helper_.isReady() ? controlInterval : preferences_.refreshInterval();
    // A battery that has not answered is looked for every second while it can be seen, so that it is shown soon
    // after it answers.
    const auto& battery = liveSnapshot_.battery;
    return visibleViews_ > 0 && battery && !battery->isResponding ? std::min(interval, controlInterval) : interval;
}

Task<MachineSample> AppModel::takeSample() {
    return monitor_.call([&platform = platform_, now = platform_.clock.now()](HardwareMonitor& monitor) {
        MachineSample sample{.snapshot = monitor.snapshot(now),
                             .thermalState = platform.hardware.thermalPressure.state()};
        if (!sample.snapshot.systemPower)
            sample.cpuLoad = CPULoad::current(platform.processes);
        return sample;
    });
}

void AppModel::publish(const MachineSample& sample) {
    liveSnapshot_ = sample.snapshot;
    liveHistory_.record(liveSnapshot_);
    setThermalState(sample.thermalState);
    if (!std::exchange(hasStarted_, true))
        Q_EMIT hasStartedChanged();
    if (visibleViews_ > 0)
        raiseDisplayRevision();
    refreshMenuBarContent();
}

std::optional<CoolingController> AppModel::controllerToLearnFrom() const {
    if (!std::holds_alternative<FanControlEngine::Controlling>(cooling_.state()))
        return CoolingController::macOS();
    return cooling_.heatProtectionActive() ? std::nullopt : learningController(preferences_.cooling());
}

Task<> AppModel::updateFans() {
    Completion<> updated;
    cooling_.update(preferences_.cooling(), liveSnapshot_, std::bind_front(updated.callback(), std::monostate()));
    co_await updated;

    std::string status = coolingStatusText(cooling_.state());
    if (status == lastCoolingState_)
        co_return;
    lastCoolingState_ = std::move(status);
    log_.notice(fmt::format("Fan control: {} (mode {})", lastCoolingState_, rawValue(preferences_.cooling().mode)));
}

void AppModel::setThermalState(ThermalState state) {
    if (std::exchange(thermalState_, state) != state)
        Q_EMIT thermalStateChanged();
}

void AppModel::raiseDisplayRevision() {
    ++displayRevision_;
    Q_EMIT displayRevisionChanged();
}

std::vector<SensorReading> AppModel::readings() const {
    std::vector<SensorReading> shown = liveSnapshot_.readings;
    if (!preferences_.showsUnidentifiedSensors())
        std::erase_if(shown, [](const SensorReading& reading) { return !reading.sensor.isIdentified; });
    // Stable, so that sensors of the same name do not swap places from one tick to the next.
    std::ranges::stable_sort(shown, SensorReading::displayOrder);
    return shown;
}

ThermalStatus AppModel::thermalStatus() const {
    return hasStarted_ ? ThermalStatus::of(liveSnapshot_, thermalState_) : ThermalStatus::checking(thermalState_);
}

std::optional<SensorReading> AppModel::menuBarReading() const {
    if (const auto& id = preferences_.menuBarSensorID())
        if (auto chosen = liveSnapshot_.reading(*id))
            return chosen;
    if (auto cpu = liveSnapshot_.hottest({SensorCategory::cpu}))
        return cpu;
    return liveSnapshot_.hottest();
}

std::optional<double> AppModel::fastestFanRPM() const {
    if (liveSnapshot_.fans.empty())
        return std::nullopt;
    return std::ranges::max_element(liveSnapshot_.fans, {}, &FanStatus::currentRPM)->currentRPM;
}

std::optional<AppActivity> AppModel::busiestApp() const {
    for (const AppActivity& app : topApps())
        if (!app.isSystemComponent() && app.cpuPercent >= busyAppThreshold)
            return app;
    return std::nullopt;
}

std::optional<CoolingComparison> AppModel::coolingComparison() const {
    return insights_.comparison(preferences_.cooling());
}

Subscription AppModel::keepVisible() {
    ++visibleViews_;
    raiseDisplayRevision();
    return Subscription(lifetime_.guarding([this] { --visibleViews_; }));
}

void AppModel::refreshMenuBarContent() {
    auto content =
        MenuBarContent::of(preferences_.menuBarDisplay(), menuBarReading(), preferences_.unit(), fastestFanRPM());
    if (content == menuBarContent_)
        return;
    menuBarContent_ = std::move(content);
    Q_EMIT menuBarContentChanged();
}

void AppModel::setMode(CoolingMode mode) {
    preferences_.editCooling([mode](CoolingSettings& settings) { settings.mode = mode; });
    cancelPendingSleep();
}

void AppModel::setPowerProfilesEnabled(bool isEnabled) {
    preferences_.editPowerProfiles([isEnabled](PowerProfiles& profiles) { profiles.isEnabled = isEnabled; });
    applyPowerProfile();
}

Task<> AppModel::setAlertsEnabled(bool isEnabled) {
    bool isGranted = false;
    if (isEnabled && platform_.bundle.identifier()) {
        Completion<bool> answer;
        platform_.notifications.requestAuthorization(lifetime_.guarding(answer.callback()));
        isGranted = co_await answer;
    }
    preferences_.setAlertsEnabled(isGranted);
}

Task<> AppModel::rediscoverSensors() {
    co_await monitor_.call(&HardwareMonitor::discover);
    cancelPendingSleep();
}

void AppModel::clearHotMoments() {
    insights_.clearHotMoments();
    raiseDisplayRevision();
}

Task<std::string> AppModel::exportDiagnostics() {
    const Date now = platform_.clock.now();
    return monitor_.call(&DiagnosticsReport::make, updates_.appVersion(),
                         diagnosticsDetails(preferences_, helper_, cooling_, platform_.user),
                         recentLog(platform_.log, now, platform_.user), now);
}

Task<> AppModel::saveDiagnostics() {
    std::string report = co_await exportDiagnostics();
    offerToSave(std::move(report), platform_);
}

} // namespace kelvra

/*
 * Works the app through a fixed script of clicks and key presses on a simulated Mac and saves
 * pictures of its windows. After an action, a step waits until the model, the machine or the
 * window shows the effect; a wait in vain throws, which ends the script and becomes the exit
 * status. The steps build on each other: the history is made before the helper is installed, the
 * window opened from the panel serves the later steps, and the fans must be under manual control
 * when quitting begins.
 */
#include "tools/tour/Tour.h"

#include "Kelvra/KelvraApp.h"
#include "Kelvra/model/CoolingStatusText.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/root/RootView.h"
#include "tests/harness/app/FakeAppearance.h"
#include "tests/harness/views/WindowDriver.h"
#include "tools/tour/TimeLapseClock.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace kelvra {
namespace {

/// A part of the hour before the tour, which gives the charts something to show.
struct Stretch {
    Seconds duration;
    // The load that the simulated Mac moves towards during the stretch, where 1 is full load.
    double load;
    SimulatedSettings::Power power = SimulatedSettings::Power::battery;
};

constexpr auto adapter = SimulatedSettings::Power::adapter;
// These add up to 50 minutes on battery and 10 on the adapter, which is the hour that the clock
// starts behind.
constexpr std::array pastHour{Stretch{9min, 0.1},           Stretch{7min, 0.35},          Stretch{4min, 0.65},
                              Stretch{11min, 0.15},         Stretch{6min, 0.5},           Stretch{13min, 0.2},
                              Stretch{2min, 0.12, adapter}, Stretch{90s, 0.55, adapter},  Stretch{2min, 0.2, adapter},
                              Stretch{90s, 0.35, adapter},  Stretch{1min, 0.25, adapter}, Stretch{2min, 0.5, adapter}};

/// Work builds up and tails off.
constexpr Seconds loadLag = 40s;

/// High enough for the whole curve.
constexpr QSize pictureSize{960, 800};

constexpr double heatedCelsius = 80;
/// Well above what the firmware would choose at that temperature.
constexpr double coolingRPM = 3500;

void announce(std::string_view step) {
    fmt::print("\n{}\n", step);
}

// Turns a wait in vain into an exception, so that no step goes on from a state that was not
// reached.
void await(const char* event, const std::function<bool()>& hasHappened) {
    if (!eventuallyWithEvents(hasHappened))
        throw std::runtime_error(fmt::format("Waited in vain for {}", event));
}

void pressShortcut(QWidget& window, Qt::Key key) {
    // Off screen there is no window manager to give the keyboard back when another window closes.
    showWindow(window);
    pressKey(window, key, Qt::ControlModifier);
}

/// In its own shape, and with its sheet, which is a window of its own.
QImage pictureOf(QWidget& window) {
    // Measured in device pixels: a window of 960 by 800 at a ratio of 2 needs 1920 by 1600. Giving
    // the image the same ratio lets the painter below work in the window's units.
    QImage picture(window.size() * window.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(window.devicePixelRatio());
    picture.fill(Qt::transparent);
    // The window comes first, so that the sheet is painted over it. Without a sheet the second
    // entry is null.
    for (QWidget* const layer : {&window, QApplication::activeModalWidget()}) {
        if (!layer)
            continue;
        QPainter painter(&picture);
        // Zero for the window itself. A sheet at (300, 200) over a window at (100, 50) is painted
        // at (200, 150).
        painter.translate(layer->geometry().topLeft() - window.geometry().topLeft());
        // An empty mask means that the widget has no shape of its own; clipping to it would leave
        // nothing to see.
        if (!layer->mask().isEmpty())
            painter.setClipRegion(layer->mask());
        painter.drawPixmap(0, 0, layer->grab());
    }
    return picture;
}

/// Outwaits the fades, which Reduce Motion leaves in.
QImage pictureAtRest(QWidget& window) {
    constexpr int fewFramesInMilliseconds = 50;
    QImage picture = pictureOf(window);
    await("the window to come to rest", [&] {
        QTest::qWait(fewFramesInMilliseconds);
        // Keeps the newer picture for the next round and compares it with the one before, so the
        // picture returned is one that did not change over the wait.
        const QImage previous = std::exchange(picture, pictureOf(window));
        return picture == previous;
    });
    return picture;
}

class Tour final {
public:
    Tour(DesktopServices& desktop, Path pictureFolder)
        : pictureFolder_(std::move(pictureFolder)), clock_(desktop.clock, 1h), machine_(desktop, clock_),
          app_(desktop.platformFor(machine_.services(), clock_, appearance_), SimulatedMachine::edition.title) {}

    void run() {
        chooseCelsius();
        passAnHour();
        reopenFromThePanel();
        chooseSmartCurve();
        heatUp();
        takePictures();
        failToWrite();
        quit();
    }

private:
    void chooseCelsius() {
        announce("Kelvra is running on a simulated Mac. Choosing Celsius in Settings and closing the windows.");
        QWidget& window = windowShowing("Main Menu");
        click(window, "Main Menu");
        chooseFromMenu("Settings…");
        QWidget& settings = windowShowing("General");
        click(settings, "Temperature");
        chooseFromMenu("Celsius");
        await("Celsius", [&] { return model_.preferences().unit() == TemperatureUnit::celsius; });
        pressShortcut(settings, Qt::Key_W);
        pressShortcut(window, Qt::Key_W);
    }

    /// The app takes every sample itself, only without the waits between them. The helper keeps the system's time, so
    /// it must not run yet.
    void passAnHour() {
        announce("Letting an hour of everyday work pass in time-lapse, so that the charts have a history.");
        const Seconds interval = model_.preferences().refreshInterval();
        double load = pastHour.front().load;
        for (const Stretch& stretch : pastHour)
            for (Seconds passed = 0s; passed < stretch.duration; passed += interval) {
                // Covers a fixed share of the remaining distance. At an interval of 2 s that is
                // 2/40, so the first step from 0.1 towards 0.35 gives 0.1125. An interval above 40
                // s would overshoot.
                load = std::lerp(load, stretch.load, interval / loadLag);
                machine_.mac().changeSettings([&](SimulatedSettings& settings) {
                    settings.load = load;
                    settings.power = stretch.power;
                });
                // The settings change before the time does, so that the sample belongs to the load
                // and the power source of its own interval.
                clock_.leap(interval);
                sampleNow();
            }
        // A leap by the whole lag ends at zero whatever the interval was, so from here on the
        // app's clock agrees with the one behind it.
        clock_.leap(clock_.lag());
    }

    void sampleNow() {
        // Cuts the model's sleep short until its snapshot is no older than this call. The moment
        // is taken once, because the clock runs on and a fresh one would keep moving away. Waiting
        // for events keeps the loop from spinning.
        for (const Date now = clock_.now(); model_.liveSnapshot().date < now;) {
            model_.cancelPendingSleep();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    void reopenFromThePanel() {
        announce("Opening the window from the menu-bar panel.");
        click(app_.menuBarExtra().showPanel(), "Open Kelvra");
        // Earlier steps used a window that they closed again. Every step that uses this pointer
        // has to come after this line.
        window_ = &windowShowing("Main Menu");
        // With the window as their context, the connections end when it is destroyed.
        for (const auto changed : {&AppModel::displayRevisionChanged, &AppModel::coolingChanged})
            QObject::connect(&model_, changed, window_, [this] { report(); });
        report();
    }

    void chooseSmartCurve() {
        announce("Picking Smart Curve and installing the helper.");
        // Emptied before the first picture is saved, so that no picture of an earlier tour stays
        // among the new ones.
        std::filesystem::remove_all(pictureFolder_);
        std::filesystem::create_directories(pictureFolder_);
        showWindow(*window_, pictureSize);
        click(*window_, "Fans");
        click(*window_, "Smart Curve*");
        picture(*window_, "fans-setup");
        click(*window_, "Install Helper");
        await("the helper", [&] { return model_.helper().isReady(); });
        // Asks the simulated machine and not the app's model, so it is the fans themselves that
        // prove the takeover.
        await("Kelvra to take over the fans", [&] { return std::ranges::all_of(fans(), &SimulatedFan::isManual); });
    }

    void heatUp() {
        announce("Putting the Mac under full load.");
        machine_.mac().set("load=1");
        // The temperature is awaited before the speed, so the error tells which of the two did not
        // rise.
        await("the CPU to heat up", [&] { return cpuCelsius() >= heatedCelsius; });
        await("the fans to speed up", [&] { return model_.fastestFanRPM() >= coolingRPM; });
    }

    void takePictures() {
        announce("Pinning a sensor and taking a picture of every screen, of each fan mode and of the smallest window.");
        pinTheHottestSensor();
        picturePages();
        pictureModes();
        pictureSheet();
        picturePanel();
        pictureSettings();
        pictureSmallestWindow();
    }

    /// The write that fails hands the fans back, and Kelvra takes them again once the writes work.
    void failToWrite() {
        announce("Refusing every fan write for a while.");
        click(*window_, "Fans");
        machine_.mac().set("fault=writes");
        await("the failure", [&] { return shows(*window_, "Fan control ran into a problem"); });
        await("the fans to go back", [&] { return std::ranges::none_of(fans(), &SimulatedFan::isManual); });
        picture(*window_, "fans-failure");
        machine_.mac().set("fault=none");
        await("Kelvra to take over the fans again",
              [&] { return std::ranges::all_of(fans(), &SimulatedFan::isManual); });
    }

    void pinTheHottestSensor() {
        click(*window_, "Sensors");
        // Without any reading, value() throws, which ends the tour like a wait in vain.
        openContextMenu(named(*window_, verbatim(model_.liveSnapshot().hottest().value().sensor.name)));
        chooseFromMenu("Pin to Sidebar");
        await("the pin", [&] { return !model_.preferences().pinnedSensorIDs().empty(); });
    }

    void picturePages() {
        for (const Destination destination : allCases<Destination>) {
            click(*window_, title(destination));
            // One widget with this title is the entry just clicked; a second one shows that the
            // page has opened.
            await("the page", [&] { return widgetsNamed(*window_, title(destination)).size() > 1; });
            if (destination == Destination::overview)
                awaitActivity();
            picture(*window_, verbatim(rawValue(destination)));
        }
    }

    /// Smart Curve is the Fans page's own picture.
    void pictureModes() {
        click(*window_, "Fans");
        for (const CoolingMode mode : {CoolingMode::automatic, CoolingMode::fixed, CoolingMode::max}) {
            click(*window_, title(mode) + "*");
            await("the mode", [&] { return model_.preferences().cooling().mode == mode; });
            // In automatic mode the fans are not manual, so waiting for manual targets would be in
            // vain.
            if (mode != CoolingMode::automatic)
                awaitFansAtTheirTargets();
            picture(*window_, "fans-" + verbatim(rawValue(mode)));
        }
        // Goes back to manual control, which quit() requires at its start.
        click(*window_, "Smart Curve*");
        await("Kelvra to take over the fans", [&] { return std::ranges::all_of(fans(), &SimulatedFan::isManual); });
    }

    /// As the window shows them. Fans take seconds to get there.
    void awaitFansAtTheirTargets() {
        constexpr double closeRPM = 50;
        await("the fans to reach their targets", [&] {
            // Pairs the machine's targets with the app's readings by index, and lists of different
            // length count as not there yet. For a target of 3500, a reading of 3455 is close
            // enough and 3440 is not.
            const std::vector<SimulatedFan> targets = fans();
            const std::vector<FanStatus>& shown = model_.liveSnapshot().fans;
            if (shown.size() != targets.size())
                return false;
            for (std::size_t index = 0; index < shown.size(); ++index)
                if (!targets[index].isManual || std::abs(shown[index].currentRPM - targets[index].targetRPM) > closeRPM)
                    return false;
            return true;
        });
    }

    void pictureSmallestWindow() {
        showWindow(*window_, RootView::smallestSize);
        pressShortcut(*window_, Qt::Key_1);
        picture(*window_, "overview-smallest");
        showWindow(*window_, pictureSize);
    }

    void pictureSheet() {
        pressShortcut(*window_, Qt::Key_1);
        awaitActivity();
        click(*window_, "CPU*");
        QWidget& sheet = windowShowing("Done");
        picture(*window_, "history");
        click(sheet, "1 Hour");
        picture(*window_, "history-hour");
        // pictureOf() paints an active modal sheet over whatever window it is given, so this one
        // has to go before the next pictures.
        click(sheet, "Done");
    }

    void picturePanel() {
        QWidget& panel = app_.menuBarExtra().showPanel();
        awaitActivity();
        picture(panel, "panel");
        pressKey(panel, Qt::Key_Escape);
    }

    void pictureSettings() {
        pressShortcut(*window_, Qt::Key_Comma);
        QWidget& settings = windowShowing("General");
        for (const QString tab : {"General", "Alerts", "Logging", "Helper"}) {
            click(settings, tab);
            picture(settings, "settings-" + tab.toLower());
        }
        pressShortcut(settings, Qt::Key_W);
    }

    /// It takes two samples to tell which apps are busy.
    void awaitActivity() const {
        await("the activity", [&] { return model_.cpuBusy().has_value(); });
    }

    void picture(QWidget& window, const QString& name) {
        // Light comes last, so the steps between two pictures run in the light appearance.
        for (const bool isDark : {true, false}) {
            appearance_.dark = isDark;
            appearance_.changed.notify();
            const Path file = pictureFolder_ / (name.toStdString() + (isDark ? "-dark.png" : "-light.png"));
            if (!pictureAtRest(window).save(verbatim(file.string())))
                throw std::runtime_error("Could not write " + file.string());
        }
    }

    /// Looks at the fans while the app still holds its connection, so that only the quit sequence can have freed them.
    void quit() {
        announce("Quitting.");
        // Fans that were lost earlier would otherwise pass for fans handed back by quitting.
        if (!std::ranges::all_of(fans(), &SimulatedFan::isManual))
            throw std::runtime_error("Kelvra lost the fans before it quit");
        showWindow(*window_);
        // The key has to arrive while exec() runs, because Qt ignores a request to quit that comes
        // before its event loop has started.
        QTimer::singleShot(0, window_, [this] { pressKey(*window_, Qt::Key_Q, Qt::ControlModifier); });
        QApplication::exec();
        for (int number = 1; const SimulatedFan& fan : fans())
            fmt::print("  Fan {} is {}.\n", number++, fan.isManual ? "STILL MANUAL" : "automatic again");
        if (std::ranges::any_of(fans(), &SimulatedFan::isManual))
            throw std::runtime_error("The fans were not handed back");
    }

    void report() {
        std::vector<std::string> speeds;
        for (const FanStatus& fan : model_.liveSnapshot().fans)
            speeds.push_back(fmt::format("{:.0f}", fan.currentRPM));
        std::string line = fmt::format("  CPU {:.0f} °C   fans {} rpm   {}", cpuCelsius(), fmt::join(speeds, " and "),
                                       coolingStatusText(model_.cooling().state()));
        // Stores the new line and compares it with the last one, so a change too small to show
        // prints nothing: 61.2 and 61.4 °C both read 61.
        if (std::exchange(lastReport_, line) != line)
            fmt::print("{}\n", line);
    }

    [[nodiscard]] double cpuCelsius() const {
        return model_.liveSnapshot().hottest({SensorCategory::cpu}).value_or(SensorReading()).celsius;
    }

    [[nodiscard]] std::vector<SimulatedFan> fans() { return machine_.mac().status().fans; }

    const Path pictureFolder_;
    std::string lastReport_;
    // The order of these members matters. The machine is built on the clock, the app on the
    // machine, the clock and the appearance, and the model is taken from the app. Destruction runs
    // the other way, so the app goes first.
    TimeLapseClock clock_;
    FakeAppearance appearance_;
    SimulatedMachine machine_;
    KelvraApp app_;
    AppModel& model_ = app_.model();
    QWidget* window_ = nullptr;
};

} // namespace

int runTour(DesktopServices& desktop, const Path& pictureFolder) {
    try {
        // The tour is a temporary, so the app is already destroyed when the status is returned.
        Tour(desktop, pictureFolder).run();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "\n{}\n", error.what());
        return EXIT_FAILURE;
    }
}

} // namespace kelvra

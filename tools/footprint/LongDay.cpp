/*
 * Lives through a day of the app within this process and reads its memory at hours 2 and 24. Time
 * is a manual clock that moves only in pass(), a second at a step, so the day takes far less than
 * 24 hours. Each quarter of an hour sets a weather, visits the screens, lets the rest of the
 * quarter go by and reopens the window from the panel, ready for the next round.
 */
#include "tools/footprint/LongDay.h"

#include "Kelvra/KelvraApp.h"
#include "platform/desktop/DesktopApplication.h"
#include "tests/harness/app/TestApp.h"
#include "tests/harness/views/WindowDriver.h"
#include "tools/footprint/Interruption.h"
#include "tools/footprint/ProcessCosts.h"

#include <QApplication>

#include <unistd.h>

namespace kelvra {
namespace {

/// One for each quarter of an hour. The last brings a hot moment.
constexpr std::array weathers{"load=0.1", "load=0.7", "load=0.35", "cpu=101"};
constexpr Seconds glance = 4s;

class LongDay final {
public:
    // The replacement, the helper and the busy processes are in place before the app is made from
    // the platform.
    LongDay() {
        system_.replacements.application = &application_;
        system_.mac.set("helper=enabled");
        system_.keepBusy("/usr/bin/compiler", 180);
        system_.keepBusy("/usr/bin/browser", 20);
        app_.emplace(system_.platform(), "Kelvra");
        app_->model().setMode(CoolingMode::curve);
    }

    // Carries on from where the last call stopped: 2 h take 8 quarters, and 24 h then take only
    // the 88 that are left.
    MemoryInUse memoryAfter(Seconds time) {
        for (; system_.clock.uptime() - start_ < time; ++quarters_) {
            system_.mac.set("cpu=free");
            system_.mac.set(weathers[quarters_ % weathers.size()]);
            lookAtEverything();
            // The visits have used up part of the quarter already, so only what is left of it
            // passes. Counting from start_ keeps the glances from adding up.
            pass(start_ + (quarters_ + 1) * 15min - system_.clock.uptime());
            reopenFromThePanel();
            if (!std::ranges::all_of(system_.mac.status().fans, &SimulatedFan::isManual))
                throw std::runtime_error("Smart Curve lost the fans");
        }
        return {.resident = residentMebibytes(::getpid()), .heap = heapMebibytes()};
    }

private:
    void pass(Seconds duration) {
        for (Seconds passed = 0s; passed < duration; passed += 1s) {
            system_.advance(1s);
            // What the stand-ins note down for tests is not the app's.
            system_.log.takeMessages();
            system_.helper.takeRequests();
            // Nothing here sleeps, so this is where a request to end gets noticed.
            restUnlessInterrupted(0s);
        }
    }

    void lookAtEverything() {
        QWidget& window = windowShowing("Main Menu");
        lookAtPages(window);
        lookAtSheet(window);
        lookAtSettings(window);
        window.close();
    }

    void reopenFromThePanel() {
        // Turns null if the panel is destroyed during the glance.
        const QPointer panel = &app_->menuBarExtra().showPanel();
        pass(glance);
        if (!panel)
            throw std::runtime_error("The panel did not stay open");
        click(*panel, "Open Kelvra");
    }

    void lookAtPages(QWidget& window) {
        for (const Destination destination : allCases<Destination>) {
            click(window, title(destination));
            pass(glance);
        }
    }

    void lookAtSheet(QWidget& window) {
        // The tour of the pages may have ended elsewhere, and the CPU entry is on the overview.
        click(window, title(Destination::overview));
        pass(glance);
        click(window, "CPU*");
        QWidget& sheet = windowShowing("Done");
        pass(glance);
        click(sheet, "Done");
        pass(glance);
    }

    void lookAtSettings(QWidget& window) {
        showWindow(window);
        pressKey(window, Qt::Key_Comma, Qt::ControlModifier);
        QWidget& settings = windowShowing("General");
        for (const char* const tab : {"Alerts", "Logging", "Helper"}) {
            click(settings, tab);
            pass(glance);
        }
        settings.close();
    }

    // Declared first, so that it outlives system_, which holds a pointer to it.
    DesktopApplication application_;
    /// Only its platform and its clock: the model is the app's.
    TestApp system_;
    const Instant start_ = system_.clock.uptime();
    std::optional<KelvraApp> app_;
    std::size_t quarters_ = 0;
};

} // namespace

DayMemory liveThroughADay() {
    // QApplication keeps referring to the count and the arguments, so they are declared before it
    // and outlive it.
    int argumentCount = 1;
    std::string name = "kelvra-footprint";
    std::array arguments{name.data()};
    const QApplication application(argumentCount, arguments.data());
    LongDay day;
    // Braces evaluate from left to right, so hour 2 is read before the day goes on.
    return {.atHour2 = day.memoryAfter(2h), .atHour24 = day.memoryAfter(24h)};
}

} // namespace kelvra

#include "Kelvra/views/fans/FansView.h"
#include "Kelvra/views/fans/curve/CurveEditor.h"
#include "Kelvra/views/fans/curve/CurveGeometry.h"
#include "platform/desktop/DefaultsFile.h"
#include "tests/harness/app/TestApp.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace kelvra {
namespace {

constexpr Seconds frame = 1s / 120.0;

/// A whole step: the mouse event, the edit, the repaint, and the tick that takes the new curve to the helper. The tick
/// and the settings file's writes, which the app does on other threads, are counted too.
void dragCurvePoint(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argumentCount = 1;
    std::string name = "kelvra-benchmarks";
    std::array arguments{name.data()};
    const QApplication application(argumentCount, arguments.data());
    TestTheme theme;
    theme.setReducesMotion(false);

    TestApp app;
    DefaultsFile defaults(app.home / "defaults.json", app.clock, *app.mainQueue, Logger(app.log, "benchmark", "file"));
    app.replacements.defaults = &defaults;
    const Subscription quitsFirst([&app] { app.quit(); });
    app.mac.set("helper=enabled");
    app.model().setMode(CoolingMode::curve);
    app.launch();
    const Subscription visibility = app.model().keepVisible();
    FansView page(app.model(), {});
    showWindow(page, QSize(740, 800));

    CurveEditor& editor = *page.findChild<CurveEditor*>();
    const Plot plot = editor.plot();
    pressMouse(editor, positionOf(editor.chart().curve.points()[2], plot));
    int step = 0;
    std::vector<Seconds> durations;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const FanCurve before = editor.chart().curve;
        const int degrees = step++ % 20;
        moveMouse(editor, positionOf({62.0 + degrees, 0.3 + 0.02 * degrees}, plot));
        app.advance(frame);
        durations.emplace_back(std::chrono::steady_clock::now() - start);
        if (editor.chart().curve == before)
            state.SkipWithError("The drag did not change the curve");
    }
    std::ranges::sort(durations);
    state.counters["framesMedian"] = durations[durations.size() / 2] / frame;
    state.counters["frames99thPercentile"] = durations[durations.size() * 99 / 100] / frame;
}
// A fixed count has it run only once, as a process can have only one application.
BENCHMARK(dragCurvePoint)->Iterations(1200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvra

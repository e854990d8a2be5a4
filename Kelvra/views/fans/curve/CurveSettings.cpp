/*
 * Joins the choice of a curve, its chart, a status line and the table of exact values on one card.
 * Edits from the chart and the table both end in setCustomCurve(), which stores them in the
 * preferences. refresh() goes the other way: it builds one chart from the model and hands its
 * curve, unit and temperature to the parts. Since the editors wait to be given a curve back, an
 * edit takes hold on screen only with the next refresh().
 */
#include "Kelvra/views/fans/curve/CurveSettings.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Disclosure.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/SegmentedControl.h"
#include "Kelvra/views/fans/FoldingRow.h"
#include "Kelvra/views/fans/curve/CurveEditor.h"
#include "Kelvra/views/fans/curve/CurvePointsEditor.h"
#include "Kelvra/views/fans/curve/SourcePicker.h"
#include "Kelvra/views/fans/curve/TemperatureTargetView.h"
#include "support/locale/NumberTexts.h"

namespace kelvra {
namespace {

constexpr int padding = Card::defaultPadding;
constexpr int editorHeight = 280;
constexpr int previewHeight = 170;

CurveChart chartOf(const AppModel& model) {
    const CoolingSettings& settings = model.preferences().cooling();
    // The temperature that the cooling follows comes first. Without one, the chosen source is read
    // from the live snapshot, so that a curve which is not being applied can still show a marker.
    const auto followed = model.cooling().curveTemperature();
    return {.curve = settings.activeCurve(),
            .liveTemperature = followed ? followed : temperature(settings.source, model.liveSnapshot(), {}),
            .targetTemperature =
                settings.preset == CurvePreset::target ? std::optional(settings.targetCelsius) : std::nullopt,
            .unit = model.preferences().unit()};
}

} // namespace

// points_ reads the chart of editor_, and exactValues_ wraps points_, so the members have to be
// declared in that order.
CurveSettings::CurveSettings(AppModel& model)
    : model_(model), presets_(new SegmentedControl(localized("Curve"), allTitles<CurvePreset>())),
      source_(new SourcePicker(model)), target_(new Conditional<TemperatureTargetView>(model)),
      editor_(new CurveEditor(chartOf(model))), status_(paragraph({}, fonts::callout.tabular(), ColorRole::secondary)),
      points_(new CurvePointsEditor(editor_->chart().curve, editor_->chart().unit)),
      exactValues_(new Disclosure(localized("Exact values"), points_)) {
    presets_->setMaximumWidth(450);
    Stack* const above = column(16, {new FoldingRow(presets_, source_), target_});
    Stack* const below = column(16, {status_, exactValues_});
    // The space around the editor is its own, so that it can draw a point which is pulled out there.
    setContentsMargins({});
    // These margins also form the gaps to the parts above and below, which is why those have no
    // padding on the side of the editor.
    editor_->setContentsMargins(QMargins() + padding);
    setContent(*this, column(0, {above->padded({padding, padding, padding, 0}), editor_,
                                 below->padded({padding, 0, padding, padding})}));

    connect(presets_, &SegmentedControl::chosen, this, [&model](int index) {
        model.preferences().editCooling(
            [index](CoolingSettings& settings) { settings.preset = static_cast<CurvePreset>(index); });
    });
    connect(editor_, &CurveEditor::edited, this, &CurveSettings::setCustomCurve);
    connect(points_, &CurvePointsEditor::edited, this, &CurveSettings::setCustomCurve);
}

// The cases build on each other: the later texts need a temperature, and the request can be shown
// only while the engine is controlling. Any state besides the system, emergency and controlling
// ones counts as a preview.
QString CurveSettings::statusText(TemperatureUnit unit, const std::vector<FanStatus>& fans,
                                  const FanControlEngine::State& state, std::optional<double> temperature) {
    if (!temperature)
        return localized("Waiting for a temperature reading…");
    if (std::holds_alternative<FanControlEngine::System>(state) ||
        std::holds_alternative<FanControlEngine::Emergency>(state))
        return localized("macOS controls fan speed. The curve is paused.");
    const auto* const controlling = std::get_if<FanControlEngine::Controlling>(&state);
    if (!controlling)
        return localized("Curve preview only. Kelvra is not applying this curve.");

    const QString degrees = temperatureText(*temperature, unit);
    // Without known limits a speed cannot be given in rpm, so the requested fraction is shown
    // instead. Where there are several fans, the first one stands for them.
    if (fans.empty() || !fans.front().hasKnownLimits)
        return localized("Requested at %1: %2.").arg(degrees, fractionText(controlling->speed));
    const FanStatus& fan = fans.front();
    // All four texts go into a single arg() call, which fills the places in one pass, so a "%2" in
    // a fan's name would stay as it is.
    return localized("%1 · Requested at %2: %3 rpm · Measured: %4 rpm")
        .arg(verbatim(fan.name), degrees, verbatim(wholeNumberText(fan.rpmForSpeed(controlling->speed))),
             verbatim(wholeNumberText(fan.currentRPM)));
}

void CurveSettings::refresh() {
    const CurvePreset preset = model_.preferences().cooling().preset;
    const bool isTarget = preset == CurvePreset::target;
    // The chart is taken once, so that the editor, the status and the table show the same curve
    // and temperature.
    const CurveChart chart = chartOf(model_);
    presets_->setCurrentIndex(static_cast<int>(preset));
    source_->refresh();
    target_->refresh(isTarget);
    // The target preset is a preview. Turning off editing before the new chart arrives lets a
    // running drag spring back on the curve it belongs to.
    editor_->setEditable(!isTarget);
    // The editor's margins lie inside its height, so they are added to keep the plot's room at the
    // full 280 or 170.
    editor_->setFixedHeight((isTarget ? previewHeight : editorHeight) + 2 * padding);
    editor_->setChart(chart);
    status_->setText(
        statusText(chart.unit, model_.liveSnapshot().fans, model_.cooling().state(), chart.liveTemperature));
    points_->setCurve(chart.curve, chart.unit);
    exactValues_->setVisible(!isTarget);
}

// An edit starts from the curve on display, so changing a point of another preset replaces the
// stored custom curve with that preset's points and the change. Both fields are set in one edit,
// so that the curve in use is the one just stored.
void CurveSettings::setCustomCurve(const FanCurve& curve) {
    model_.preferences().editCooling([&curve](CoolingSettings& settings) {
        settings.customCurve = curve;
        settings.preset = CurvePreset::custom;
    });
}

} // namespace kelvra

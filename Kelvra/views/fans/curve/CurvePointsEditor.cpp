/*
 * Lists the points of a curve in rows of steppers, as a second way to edit what the chart shows. A
 * step goes from a row to step(), which changes a copy of the curve and emits it. The table's own
 * curve_ and its texts change only when setCurve() is called, so the receiver of edited() has to
 * hand the accepted curve back.
 */
#include "Kelvra/views/fans/curve/CurvePointsEditor.h"

#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Stepper.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/fans/SpokenPercent.h"

namespace kelvra {
namespace {

constexpr int columnSpacing = 24;
constexpr int valueWidth = 44;

/// The number of a point, and its two values, in columns that are as wide in every row.
Stack* tableRow(QWidget* number, QWidget* temperature, QWidget* speed) {
    // The heading and the point rows work out the same widths from the translated titles, which
    // keeps the columns in line without a shared grid. The numbers are the least widths, for short
    // translations.
    number->setFixedWidth(std::max(textWidth(localized("Point"), fonts::caption), 28));
    for (QWidget* cell : {temperature, speed})
        cell->setFixedWidth(std::max(textWidth(localized("Temperature"), fonts::caption), 72));
    return row(columnSpacing, {number, temperature, speed});
}

Label* heading(const QString& text) {
    return new Label(text, fonts::caption, ColorRole::secondary);
}

Label* valueLabel() {
    return (new Label({}, fonts::body.tabular()))->aligned(Qt::AlignRight, valueWidth);
}

} // namespace

class CurvePointsEditor::PointRow final : public QWidget {
public:
    // The index is fixed for the life of the row, which therefore stands for a place in the curve
    // and not for a certain point. The temperature stepper gets no range here; its values go to
    // the curve's move() as they come.
    PointRow(CurvePointsEditor& editor, std::size_t index)
        : temperature_(new Stepper(localized("Point %1 temperature").arg(index + 1), 1)),
          speed_(new Stepper(localized("Point %1 fan speed").arg(index + 1), 0.05, FanCurve::speedRange)) {
        setContent(*this, tableRow(new Label(QString::number(index + 1), fonts::body.tabular()),
                                   row(8, {temperatureText_, temperature_}), row(8, {speedText_, speed_})));
        connect(temperature_, &Stepper::edited, this,
                [&editor, index](double celsius) { editor.step(index, &CurvePoint::temperature, celsius); });
        // In binary fractions 0.1 + 0.05 gives 0.15000000000000002, which rounding to nine places
        // brings back to 0.15.
        connect(speed_, &Stepper::edited, this, [&editor, index](double speed) {
            // Twentieths do not add up exactly, and what reads 100% must be full speed.
            editor.step(index, &CurvePoint::speed, std::round(speed * 1e9) / 1e9);
        });
    }

    // The steppers work in °C and in fractions whatever the unit; only the texts beside them and
    // the values read out are converted.
    void setPoint(const CurvePoint& point, TemperatureUnit unit) {
        temperatureText_->setText(temperatureText(point.temperature, unit));
        temperature_->setValue(point.temperature);
        setAccessibleValue(*temperature_, temperatureText_->text());
        speedText_->setText(fractionText(point.speed));
        speed_->setValue(point.speed);
        setAccessibleValue(*speed_, spokenPercent(point.speed));
    }

private:
    Stepper* temperature_;
    Stepper* speed_;
    Label* temperatureText_ = valueLabel();
    Label* speedText_ = valueLabel();
};

// A new row takes the number of rows that exist already as its index, so the first gets 0.
CurvePointsEditor::CurvePointsEditor(const FanCurve& curve, TemperatureUnit unit)
    : Stack(Qt::Vertical, 8), curve_(curve), rows_(this, [this] { return new PointRow(*this, rows_.rows().size()); }) {
    add(tableRow(heading(localized("Point")), heading(localized("Temperature")), heading(localized("Fan speed"))));
    setCurve(curve, unit);
}

void CurvePointsEditor::setCurve(const FanCurve& curve, TemperatureUnit unit) {
    curve_ = curve;
    rows_.show(curve_.points(), [unit](PointRow& row, const CurvePoint& point) { row.setPoint(point, unit); });
}

void CurvePointsEditor::step(std::size_t index, double CurvePoint::*field, double value) {
    // A bad index throws here, before anything is changed or emitted.
    CurvePoint point = curve_.points().at(index);
    point.*field = value;
    // The copy keeps curve_ at the last curve that was handed in, even if move() alters or refuses
    // the point.
    FanCurve curve = curve_;
    curve.move(index, point);
    Q_EMIT edited(curve);
}

} // namespace kelvra

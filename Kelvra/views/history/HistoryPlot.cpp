#include "Kelvra/views/history/HistoryPlot.h"

#include "support/locale/Calendar.h"
#include "support/locale/DateTexts.h"
#include "support/locale/NumberTexts.h"

#include <cmath>

namespace kelvra {
namespace {

/// The height of the axis over a series that is all zero.
constexpr double restingSpan = 100;

std::vector<AxisMark> timeMarks(ClosedRange<double> times, Seconds stride) {
    // Counted from midnight, since some time zones are not a whole number of strides away from UTC.
    const Date first = dateFromReferenceSeconds(times.lower);
    const Date midnight = Calendar::current().startOfDay(first);
    std::vector<AxisMark> marks;
    for (Date date = midnight + stride * std::ceil((first - midnight) / stride); referenceSeconds(date) <= times.upper;
         date += stride)
        marks.push_back({referenceSeconds(date), verbatim(dateText(date, "jm"))});
    return marks;
}

std::vector<AxisMark> valueMarks(ClosedRange<double> range, const char* suffix) {
    const std::vector<double> values = roundValues(range);
    // A step is 1, 2 or 5 times a power of ten, give or take a rounding error.
    const double step = values.size() > 1 ? values[1] - values[0] : 1;
    const int fractionDigits = std::max(0, -roundedToInt(std::floor(std::log10(step * 1.5))));
    std::vector<AxisMark> marks;
    marks.reserve(values.size());
    for (const double value : values)
        marks.push_back({value, verbatim(decimalText(value, fractionDigits) + suffix)});
    return marks;
}

} // namespace

HistoryPlot HistoryPlot::of(const HistorySubject& subject, std::span<const HistoryPoint> points, HistoryRange range,
                            TemperatureUnit unit) {
    HistoryPlot plot;
    if (points.size() < 2)
        return plot;
    const bool isTemperature = subject.quantity == HistorySubject::Quantity::temperature;
    for (const HistoryPoint& point : points)
        plot.line.emplace_back(referenceSeconds(point.date), isTemperature ? convert(unit, point.mean) : point.mean);
    if (subject.thresholds)
        plot.hot = convert(unit, subject.thresholds->hot);
    plot.tint = subject.tint;

    const auto [earliest, latest] = std::ranges::minmax(plot.line, {}, &QPointF::x);
    plot.x = {earliest.x(), latest.x()};
    // Points lie further apart than the range only after the clock was set back, and then by any number of strides.
    const double marked = std::min(plot.x.upper, plot.x.lower + seconds(range).count());
    plot.xMarks = timeMarks({plot.x.lower, marked}, axisStride(range));

    plot.y = yDomain(plot.line, plot.hot);
    if (plot.y.upper <= plot.y.lower)
        plot.y.upper = plot.y.lower + restingSpan;
    plot.yMarks = valueMarks(plot.y, isTemperature ? "°" : "");
    return plot;
}

ClosedRange<double> HistoryPlot::yDomain(std::span<const QPointF> line, std::optional<double> hot) {
    std::vector<double> values;
    std::ranges::transform(line, std::back_inserter(values), &QPointF::y);
    if (hot)
        values.push_back(*hot);
    if (values.empty())
        values = {0, 1};
    const auto [low, high] = std::ranges::minmax(values);
    const double pad = std::max((high - low) * 0.15, hot ? 3 : high * 0.05);
    return {std::max(0.0, low - pad), high + pad};
}

} // namespace kelvra

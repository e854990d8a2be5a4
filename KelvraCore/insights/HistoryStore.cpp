/*
 * Splits a snapshot into single values and keeps each under a text key at two resolutions: the
 * latest raw values, and time buckets with mean and maximum. Recording rounds the time down to a
 * bucket start once and passes it on, so all series share the same bucket limits. Readers get
 * copies, or an empty result for a key not seen yet.
 */
#include "KelvraCore/insights/HistoryStore.h"

#include <array>
#include <cmath>
#include <limits>

namespace kelvra {

namespace {

template <class T>
using PerCategory = std::array<T, allCases<SensorCategory>.size()>;

// Any finite first value beats this, even one below zero, which a start at 0 would hide.
constexpr double belowEverything = -std::numeric_limits<double>::infinity();

// Used as an array index, so the categories must be numbered from zero without gaps.
std::size_t position(SensorCategory category) {
    return static_cast<std::size_t>(category);
}

} // namespace

const std::string& HistoryStore::key(SensorCategory category) {
    // Built once, on the first call, so that recording does not put these strings together at each
    // tick.
    static const auto keys = [] {
        PerCategory<std::string> made;
        for (const SensorCategory each : allCases<SensorCategory>)
            made[position(each)] = std::string("category.").append(rawValue(each));
        return made;
    }();
    return keys[position(category)];
}

std::string HistoryStore::keyForFan(int index) {
    return "fan." + std::to_string(index);
}

HistoryStore::HistoryStore(std::size_t capacity, Seconds bucketDuration, std::size_t bucketCapacity)
    : capacity_(capacity), bucketDuration_(bucketDuration), bucketCapacity_(bucketCapacity) {}

void HistoryStore::record(const HardwareSnapshot& snapshot) {
    // With buckets of 60 s, 125 s after the epoch rounds down to 120 s.
    const Date bucketStart(bucketDuration_ * std::floor(snapshot.date.time_since_epoch() / bucketDuration_));

    // The snapshot's summaries tell the same, but they copy sensors, and this runs every second.
    PerCategory<std::optional<double>> hottest;
    for (const SensorReading& reading : snapshot.readings) {
        record(reading.sensor.id, reading.celsius, bucketStart);
        auto& celsius = hottest[position(reading.sensor.category)];
        celsius = std::max(celsius.value_or(reading.celsius), reading.celsius);
    }
    for (const SensorCategory category : allCases<SensorCategory>)
        if (const auto celsius = hottest[position(category)])
            record(key(category), *celsius, bucketStart);
    for (const FanStatus& fan : snapshot.fans)
        record(keyForFan(fan.index), fan.currentRPM, bucketStart);
    if (snapshot.systemPower)
        record(systemPowerKey, *snapshot.systemPower, bucketStart);
}

void HistoryStore::record(const std::string& key, double value, Date bucketStart) {
    const Accumulator emptyBucket{.start = bucketStart, .max = belowEverything};
    auto found = series_.find(key);
    if (found == series_.end()) {
        // The peak starts at the first value, not at 0, so a series of negative values keeps a
        // true peak.
        Series fresh{RingBuffer<double>(capacity_), RingBuffer<HistoryPoint>(bucketCapacity_), emptyBucket, value};
        found = series_.emplace(key, std::move(fresh)).first;
    }
    Series& series = found->second;
    series.values.append(value);
    series.peak = std::max(series.peak, value);

    Accumulator& bucket = series.openBucket;
    // Any other start closes the bucket, an earlier one after the clock was set back included. A
    // bucket receives a value as soon as it is opened, so the mean does not divide by zero.
    // Stretches without values leave no bucket behind.
    if (bucket.start != bucketStart) {
        series.closedBuckets.append(bucket.point());
        bucket = emptyBucket;
    }
    bucket.sum += value;
    ++bucket.count;
    bucket.max = std::max(bucket.max, value);
}

std::vector<double> HistoryStore::values(const std::string& key) const {
    const Series* series = find(key);
    return series ? series->values.elements() : std::vector<double>();
}

std::vector<HistoryPoint> HistoryStore::timeline(const std::string& key, Date since) const {
    const Series* series = find(key);
    if (!series)
        return {};
    std::vector<HistoryPoint> points = series->closedBuckets.elements();
    points.push_back(series->openBucket.point());
    // Goes by the bucket's start, so a bucket that began before `since` is dropped even if it
    // reaches past it.
    std::erase_if(points, [&](const HistoryPoint& point) { return point.date < since; });
    return points;
}

// Outlives the raw values: a peak stays after the ring buffer has let go of the value that set it.
std::optional<double> HistoryStore::peak(const std::string& key) const {
    const Series* series = find(key);
    return series ? std::optional(series->peak) : std::nullopt;
}

const HistoryStore::Series* HistoryStore::find(const std::string& key) const {
    const auto found = series_.find(key);
    return found == series_.end() ? nullptr : &found->second;
}

} // namespace kelvra

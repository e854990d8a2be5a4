#pragma once

#include "KelvraCore/insights/RingBuffer.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"

#include <string>
#include <unordered_map>

namespace kelvra {

/// The values of one bucket of time.
struct HistoryPoint {
    /// The bucket's start.
    Date date;
    double mean = 0;
    double max = 0;

    bool operator==(const HistoryPoint&) const = default;
};

/// The recent past of every value that the app shows, in memory of a fixed size per series. A sensor's series has the
/// sensor's id as its key.
class HistoryStore final {
public:
    static constexpr const char* systemPowerKey = "power.system";
    /// The series of the category's hottest sensor, identified or not.
    [[nodiscard]] static const std::string& key(SensorCategory category);
    [[nodiscard]] static std::string keyForFan(int index);

    /// Keeps `capacity` raw values and `bucketCapacity` closed buckets of each series; both are at least 1.
    HistoryStore(std::size_t capacity, Seconds bucketDuration, std::size_t bucketCapacity);

    /// Allocates only for a series that it has not seen before.
    void record(const HardwareSnapshot& snapshot);

    /// The raw values, oldest first.
    [[nodiscard]] std::vector<double> values(const std::string& key) const;
    /// Oldest first, ending with the bucket that is still being filled.
    [[nodiscard]] std::vector<HistoryPoint> timeline(const std::string& key, Date since) const;
    /// The highest value ever recorded.
    [[nodiscard]] std::optional<double> peak(const std::string& key) const;

private:
    struct Accumulator {
        Date start;
        double sum = 0;
        int count = 0;
        double max = 0;

        [[nodiscard]] HistoryPoint point() const { return {.date = start, .mean = sum / count, .max = max}; }
    };

    struct Series {
        RingBuffer<double> values;
        RingBuffer<HistoryPoint> closedBuckets;
        Accumulator openBucket;
        double peak = 0;
    };

    void record(const std::string& key, double value, Date bucketStart);
    [[nodiscard]] const Series* find(const std::string& key) const;

    std::size_t capacity_;
    Seconds bucketDuration_;
    std::size_t bucketCapacity_;
    std::unordered_map<std::string, Series> series_;
};

} // namespace kelvra

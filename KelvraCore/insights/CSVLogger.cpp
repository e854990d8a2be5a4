#include "KelvraCore/insights/CSVLogger.h"

#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/core.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelvra {

namespace {

template <class Element, class Key>
std::vector<const Element*> sortedBy(const std::vector<Element>& elements, Key key) {
    std::vector<const Element*> sorted;
    sorted.reserve(elements.size());
    for (const Element& element : elements)
        sorted.push_back(&element);
    std::ranges::stable_sort(sorted, {}, key);
    return sorted;
}

const std::string& sensorID(const SensorReading* reading) {
    return reading->sensor.id;
}

std::string lineOf(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) {
        const bool needsQuotes = field.find_first_of(",\"\n") != std::string::npos;
        line += needsQuotes ? '"' + replacingAll(field, "\"", "\"\"") + '"' : field;
        line += &field == &fields.back() ? '\n' : ',';
    }
    return validUTF8(line);
}

/// Cuts off the line that a failed write or a power cut left unfinished. False, with `errno` set, when that fails.
bool cutBackToLastWholeLine(int descriptor) {
    const off_t size = ::lseek(descriptor, 0, SEEK_END);
    if (size < 0)
        return false;
    std::array<char, 4096> buffer;
    off_t end = size;
    while (end > 0) {
        const off_t start = std::max<off_t>(end - static_cast<off_t>(buffer.size()), 0);
        const ssize_t count = ::pread(descriptor, buffer.data(), end - start, start);
        if (count != end - start) {
            if (count >= 0)
                errno = EIO;
            return false;
        }
        if (const std::size_t newline = std::string_view(buffer.data(), count).rfind('\n');
            newline != std::string_view::npos) {
            end = start + static_cast<off_t>(newline) + 1;
            break;
        }
        end = start;
    }
    return end == size || ::ftruncate(descriptor, end) == 0;
}

} // namespace

Path CSVLogger::defaultDirectory(const Path& applicationSupportFolder) {
    return applicationSupportFolder / "Kelvra/Logs";
}

void CSVLogger::append(const HardwareSnapshot& snapshot) {
    if (const std::string day = localText(snapshot.date, "%Y-%m-%d"); !file_ || file_->day != day)
        openFile(day);

    std::vector<std::string> columns{"time"};
    std::vector<std::string> row{iso8601Text(snapshot.date)};
    // A sensor without a value just now keeps its column, with an empty cell, so that a slow one does not start a new
    // header at every turn.
    std::vector<SensorReading> listed = snapshot.readings;
    for (const Sensor& sensor : snapshot.sensorsWithoutValue)
        listed.push_back({.sensor = sensor, .celsius = std::numeric_limits<double>::quiet_NaN()});
    for (const SensorReading* reading : sortedBy(listed, sensorID)) {
        columns.push_back(reading->sensor.name + " (°C)");
        row.push_back(std::isfinite(reading->celsius) ? fmt::format("{:.1f}", reading->celsius) : "");
    }
    for (const FanStatus* fan : sortedBy(snapshot.fans, &FanStatus::index)) {
        columns.push_back(fan->name + " (rpm)");
        row.push_back(std::isfinite(fan->currentRPM) && !fan->isLate ? std::to_string(roundedToInteger(fan->currentRPM))
                                                                     : "");
    }

    if (columns != file_->columns) {
        // Should this write fail halfway, neither the old header nor the new one describes what follows.
        file_->columns.clear();
        writeLine(columns);
        file_->columns = std::move(columns);
    }
    writeLine(row);
}

Path CSVLogger::pathFor(const std::string& day) const {
    return directory_ / ("kelvra-" + day + ".csv");
}

void CSVLogger::openFile(const std::string& day) {
    close();
    std::filesystem::create_directories(directory_);
    const Path path = pathFor(day);
    FileDescriptor descriptor = openRegularFile(path, O_RDWR | O_APPEND | O_CREAT, 0666);
    if (!descriptor)
        throwFileError("Could not open", path);
    file_ = OpenFile{.descriptor = std::move(descriptor), .day = day};
}

void CSVLogger::writeLine(const std::vector<std::string>& fields) {
    const int descriptor = file_->descriptor.get();
    if (file_->mayEndInTornLine && !cutBackToLastWholeLine(descriptor))
        throwFileError("Could not write", pathFor(file_->day));
    file_->mayEndInTornLine = false;
    if (!writeAll(descriptor, lineOf(fields))) {
        const int failure = errno;
        file_->mayEndInTornLine = !cutBackToLastWholeLine(descriptor);
        errno = failure;
        throwFileError("Could not write", pathFor(file_->day));
    }
}

} // namespace kelvra

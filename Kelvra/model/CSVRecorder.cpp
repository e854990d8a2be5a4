#include "Kelvra/model/CSVRecorder.h"

#include <fmt/core.h>

namespace kelvra {

CSVRecorder::CSVRecorder(Path directory, Clock& clock, Queue& mainQueue, Logger log)
    : directory_(std::move(directory)), log_(std::move(log)), logger_(clock, mainQueue, "kelvra-csv", directory_) {}

bool CSVRecorder::isDue(Date date, Seconds interval) const {
    // A last row that lies in the future means that the clock was set back, which must not pause the log.
    return date < lastLogged_ || date - lastLogged_ >= interval;
}

Task<> CSVRecorder::append(HardwareSnapshot snapshot) {
    lastLogged_ = snapshot.date;
    try {
        co_await logger_.call(&CSVLogger::append, snapshot);
    } catch (const std::exception& error) {
        log_.error(fmt::format("CSV logging failed: {}", error.what()));
    }
}

void CSVRecorder::close() {
    logger_.call(&CSVLogger::close);
}

} // namespace kelvra

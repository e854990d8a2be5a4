#include "Kelvra/model/CSVRecorder.h"

#include <fmt/core.h>

namespace kelvra {

CSVRecorder::CSVRecorder(Path directory, Clock& clock, Queue& mainQueue, Logger log)
    : directory_(std::move(directory)), log_(std::move(log)), logger_(clock, mainQueue, "kelvra-csv", directory_) {}

Task<> CSVRecorder::record(HardwareSnapshot snapshot, Seconds interval) {
    // A last row that lies in the future means that the clock was set back, which must not pause the log.
    if (snapshot.date >= lastLogged_ && snapshot.date - lastLogged_ < interval)
        co_return;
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

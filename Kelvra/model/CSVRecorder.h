#pragma once

#include "Kelvra/services/Actor.h"
#include "KelvraCore/insights/CSVLogger.h"
#include "platform/Logger.h"

namespace kelvra {

/// Passes a snapshot on to the daily CSV log every so often, away from the main thread.
class CSVRecorder final {
public:
    CSVRecorder(Path directory, Clock& clock, Queue& mainQueue, Logger log);

    [[nodiscard]] const Path& directory() const { return directory_; }

    /// Whether the interval has passed between the last row's snapshot and one of this date.
    [[nodiscard]] bool isDue(Date date, Seconds interval) const;
    /// A row that cannot be written is logged and lost.
    Task<> append(HardwareSnapshot snapshot);
    /// Does not wait for the file.
    void close();

private:
    Path directory_;
    Logger log_;
    Date lastLogged_ = distantPast;
    Actor<CSVLogger> logger_;
};

} // namespace kelvra

#pragma once

#include "KelvraCore/monitoring/HardwareSnapshot.h"
#include "support/FileDescriptor.h"
#include "support/Files.h"

namespace kelvra {

/// Writes temperatures and fan speeds to one CSV file for each local day. For one thread at a time.
class CSVLogger final {
public:
    [[nodiscard]] static Path defaultDirectory(const Path& applicationSupportFolder);

    /// Creates nothing yet.
    explicit CSVLogger(Path directory) : directory_(std::move(directory)) {}

    /// Writes a row, after a header when the file was just opened or the columns have changed. Throws
    /// `std::system_error`, leaving no part of a line in the file; the next call tries again.
    void append(const HardwareSnapshot& snapshot);
    void close() { file_.reset(); }

private:
    struct OpenFile {
        FileDescriptor descriptor;
        std::string day;
        /// The header that rows written now would stand under.
        std::vector<std::string> columns;
        bool mayEndInTornLine = true;
    };

    [[nodiscard]] Path pathFor(const std::string& day) const;
    void openFile(const std::string& day);
    void writeLine(const std::vector<std::string>& fields);

    const Path directory_;
    std::optional<OpenFile> file_;
};

} // namespace kelvra

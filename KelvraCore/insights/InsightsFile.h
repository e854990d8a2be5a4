#pragma once

#include "KelvraCore/insights/InsightsData.h"
#include "platform/Clock.h"
#include "support/Files.h"

namespace kelvra {

/// Keeps the insights on disk. They take months to learn, so a file that could not be loaded is never overwritten.
class InsightsFile final {
public:
    struct Loaded {
        InsightsData insights;
        /// Where an undecodable file went, if it could be moved.
        std::optional<Path> setAside;
        /// Why the file could not be decoded.
        std::optional<std::string> problem;
    };

    /// The app's file. Copies the one from the product's earlier name over if there is none yet, and falls back on that
    /// one if it cannot be copied.
    [[nodiscard]] static Path defaultURL(const Path& applicationSupportFolder);

    InsightsFile(Path url, const Clock& clock) : url_(std::move(url)), clock_(clock) {}

    [[nodiscard]] const Path& url() const { return url_; }

    /// Never fails: a file that is missing, unreadable or undecodable gives empty insights. Removes the drafts of saves
    /// that were killed.
    [[nodiscard]] Loaded loadReportingProblems();
    [[nodiscard]] InsightsData load() { return loadReportingProblems().insights; }

    /// Writes atomically, first setting aside a file that could not be loaded. Throws, losing nothing that is on disk.
    void save(const InsightsData& insights);

private:
    [[nodiscard]] std::optional<Path> moveAside();

    Path url_;
    const Clock& clock_;
    bool holdsUnloadedFile_ = false;
};

} // namespace kelvra

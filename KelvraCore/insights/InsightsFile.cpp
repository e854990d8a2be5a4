/*
 * Loads and saves the insights at one path and decides which path that is. Loading notes in
 * holdsUnloadedFile_ whether a file still lies there that was not loaded, and the next save reads
 * that flag to move the file aside before writing.
 */
#include "KelvraCore/insights/InsightsFile.h"

#include "support/DecodingError.h"

namespace kelvra {

namespace {

/// Atomic, since half a copy would pass for the current file from then on.
bool copyFile(const Path& from, const Path& to) {
    const auto bytes = readFile(from);
    if (!bytes)
        return false;
    try {
        writeCreatingFolders(to, *bytes);
        std::filesystem::permissions(to, std::filesystem::status(from).permissions());
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

Path InsightsFile::defaultURL(const Path& applicationSupportFolder) {
    Path current = applicationSupportFolder / "Kelvra/insights.json";
    const Path earlier = applicationSupportFolder / "Brisko/insights.json";
    // The target may exist although the copy counts as failed, as when only its permissions could
    // not be set, so it is looked for once more.
    if (!fileExists(current) && fileExists(earlier) && !copyFile(earlier, current))
        return fileExists(current) ? current : earlier;
    return current;
}

InsightsFile::Loaded InsightsFile::loadReportingProblems() {
    removeAbandonedDrafts(url_, clock_.now());
    const auto bytes = readFile(url_);
    holdsUnloadedFile_ = !bytes && isTaken(url_);
    if (!bytes)
        return {};
    try {
        return {.insights = InsightsData::fromJSON(*bytes)};
    } catch (const DecodingError& error) {
        return {.setAside = moveAside(), .problem = error.what()};
    }
}

void InsightsFile::save(const InsightsData& insights) {
    // Encoded first, since it may throw, and at this point nothing on disk has been touched.
    const std::string text = insights.toJSON();
    if (holdsUnloadedFile_ && isTaken(url_) && !moveAside())
        throwFileError("Could not set aside the unreadable file", url_);
    holdsUnloadedFile_ = false;
    writeCreatingFolders(url_, text);
}

std::optional<Path> InsightsFile::moveAside() {
    auto aside = setAsideAsUnreadable(url_, clock_.now());
    holdsUnloadedFile_ = !aside;
    return aside;
}

} // namespace kelvra

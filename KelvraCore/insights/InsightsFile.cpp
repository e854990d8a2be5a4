#include "KelvraCore/insights/InsightsFile.h"

#include "support/DecodingError.h"

namespace kelvra {

namespace {

bool fileExists(const Path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

/// Also true when the system will not say.
bool isTaken(const Path& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

void write(const Path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    writeAtomically(path, bytes);
}

/// Atomic, since half a copy would pass for the current file from then on.
bool copyFile(const Path& from, const Path& to) {
    const auto bytes = readFile(from);
    if (!bytes)
        return false;
    try {
        write(to, *bytes);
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
    if (!fileExists(current) && fileExists(earlier) && !copyFile(earlier, current))
        return fileExists(current) ? current : earlier;
    return current;
}

InsightsFile::Loaded InsightsFile::loadReportingProblems() {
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
    const std::string text = insights.toJSON();
    if (holdsUnloadedFile_ && isTaken(url_) && !moveAside())
        throwFileError("Could not set aside the unreadable file", url_);
    holdsUnloadedFile_ = false;
    write(url_, text);
}

std::optional<Path> InsightsFile::moveAside() {
    Path aside = url_.parent_path() / localText(clock_.now(), "insights-unreadable-%Y%m%d-%H%M%S.json");
    holdsUnloadedFile_ = !moveWithoutReplacing(url_, aside);
    return holdsUnloadedFile_ ? std::nullopt : std::optional(std::move(aside));
}

} // namespace kelvra

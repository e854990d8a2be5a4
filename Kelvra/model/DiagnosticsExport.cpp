/*
 * Turns settings, states and log entries into plain text for a diagnostics report, and hands the
 * finished report to the user. diagnosticsDetails builds labelled lines with the small formatters
 * above it, and recentLog formats log entries; log messages and the helper's error pass through
 * anonymized on the way. offerToSave takes a report that is already put together and does its
 * writing in a callback, once the user has answered the dialog.
 */
#include "Kelvra/model/DiagnosticsExport.h"

#include "Kelvra/model/CoolingStatusText.h"
#include "Kelvra/services/Translation.h"
#include "platform/LogSubsystem.h"
#include "support/Overloaded.h"
#include "support/Text.h"
#include "support/locale/DateTexts.h"

#include <fmt/core.h>

#include <cmath>
#include <span>

namespace kelvra {

namespace {

constexpr Seconds recentLogSpan = 2h;
constexpr std::size_t recentLogLines = 300;

std::string percentText(double fraction) {
    return fmt::format("{}%", roundedToInteger(fraction * 100));
}

std::string formatCurvePoint(CurvePoint point) {
    return fmt::format("{}°={}", roundedToInteger(std::trunc(point.temperature)), percentText(point.speed));
}

// A built-in preset is named by its raw value alone. Only a custom curve lists its points, as in
// "custom: 50°=30% 80°=100%".
std::string curveText(const CoolingSettings& settings) {
    if (settings.preset != CurvePreset::custom)
        return std::string(rawValue(settings.preset));
    std::string text = "custom:";
    for (const CurvePoint& point : settings.customCurve.points())
        text += ' ' + formatCurvePoint(point);
    return text;
}

std::string sourceText(const TemperatureSource& source) {
    using namespace std::string_literals;
    return std::visit(
        Overloaded{[](HottestCPU) { return "hottestCPU"s; }, [](HottestGPU) { return "hottestGPU"s; },
                   [](HottestOverall) { return "hottestOverall"s; },
                   [](const ChosenSensor& sensor) { return "sensor(id: " + quotedText(sensor.id) + ")"; }},
        source);
}

std::string profilesText(const PowerProfiles& profiles) {
    if (!profiles.isEnabled)
        return "off";
    return fmt::format("battery {}, adapter {}", rawValue(profiles.onBattery), rawValue(profiles.onAdapter));
}

} // namespace

std::string anonymized(std::string_view text, const UserAccount& user) {
    // Without its closing slashes, a home folder of "/" is empty and so matches nothing.
    const std::string& home = user.homeFolder.native();
    // For "/Users/sam/" the last character that is no slash is at index 9, so the first 10 are
    // kept: "/Users/sam". For "/" the search returns npos, and adding 1 wraps that to 0.
    const std::string withoutHome = replacingAll(text, home.substr(0, home.find_last_not_of('/') + 1), "~");
    // The home folder has to go first. It often contains the login name, and "/Users/<user>" would
    // no longer match it.
    return replacingAll(withoutHome, user.loginName, "<user>");
}

std::vector<DiagnosticsReport::Detail> diagnosticsDetails(const Preferences& preferences, const HelperManager& helper,
                                                          const FanControlEngine& cooling, const UserAccount& user) {
    const CoolingSettings& settings = preferences.cooling();
    std::vector<DiagnosticsReport::Detail> details{
        {"Helper", description(helper.status())},
        {"Fan control", coolingStatusText(cooling.state())},
        {"Cooling mode", std::string(rawValue(settings.mode))},
        {"Curve", curveText(settings)},
        {"Temperature target", shortestDecimal(settings.targetCelsius) + " °C"},
        {"Follows", sourceText(settings.source)},
        {"Fixed speed", percentText(settings.fixedSpeed)},
        {"Power profiles", profilesText(preferences.powerProfiles())},
        {"Update every", shortestDecimal(preferences.refreshInterval().count()) + " s"},
    };
    // An error text can quote paths, so it is anonymized. Without an error the line is left out
    // altogether.
    if (const auto& error = helper.lastError())
        details.push_back({"Helper error", anonymized(error->toStdString(), user)});
    return details;
}

std::vector<std::string> recentLog(const Log& log, Date now, const UserAccount& user) {
    const std::vector<LogEntry> entries = log.entries(logSubsystem, now - recentLogSpan);
    std::vector<std::string> lines;
    // The count is capped because a span must not be asked for more elements than it has: 120
    // entries are all taken, while of 500 the last 300 are.
    for (const LogEntry& entry : std::span(entries).last(std::min(entries.size(), recentLogLines)))
        lines.push_back(
            fmt::format("{} [{}] {}", timeOfDayText(entry.date), entry.category, anonymized(entry.message, user)));
    return lines;
}

void offerToSave(std::string report, const Platform& platform) {
    const std::string name = fmt::format("Kelvra Diagnostics {}.txt", utcText(platform.clock.now(), "%Y-%m-%d"));
    const QString message =
        localized("Review this file before sharing it. It has no serial number, user name or list of apps.");
    // The callback may run after this function has returned. It therefore owns the report, and it
    // holds references to the dialogs and the workspace, which must still exist when the user
    // answers.
    const auto save = [report = std::move(report), &dialogs = platform.dialogs,
                       &workspace = platform.workspace](const std::optional<Path>& file) {
        // No file means that none was chosen, so nothing is written and no error is shown.
        if (!file)
            return;
        try {
            // A failed write throws before the reveal, so the user is never shown a file that was
            // not written.
            writeAtomically(*file, report);
            workspace.reveal(*file);
        } catch (const std::system_error& error) {
            dialogs.showError(error.what());
        }
    };
    platform.application.activate();
    platform.dialogs.askWhereToSave(name, message.toStdString(), save);
}

} // namespace kelvra

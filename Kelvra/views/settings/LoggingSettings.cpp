/*
 * Builds the logging tab from a section that binds the recording preferences and a button that
 * opens the log folder. The switch both stores whether to record and governs whether the interval
 * can be chosen.
 */
#include "Kelvra/views/settings/LoggingSettings.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/settings/Binding.h"
#include "Kelvra/views/settings/Form.h"

namespace kelvra {
namespace {

QWidget* recordingSection(Preferences& preferences) {
    const Binding records{preferences, &Preferences::loggingEnabled, &Preferences::setLoggingEnabled,
                          &Preferences::loggingEnabledChanged};
    const Binding interval{preferences, &Preferences::loggingInterval, &Preferences::setLoggingInterval,
                           &Preferences::loggingIntervalChanged};
    // The texts pair by position with `Preferences::loggingIntervals`, so both must change
    // together.
    PopUp* const picker = boundPopUp(localized("Every"), interval, Preferences::loggingIntervals,
                                     {localized("5 seconds"), localized("10 seconds"), localized("1 minute")});
    // The same binding drives the switch and the interval row's enabled state. Switching recording
    // off only disables the row; the chosen interval stays stored.
    return section({
        .rows = {labelledRow(boundSwitch(localized("Record temperatures and fan speeds"), records)),
                 enabledWhile(records, labelledRow(picker))},
        .footer = localized("One CSV file per day, ready for Numbers or Excel. Logs stay on this Mac."),
    });
}

void showLogsInFinder(const AppModel& model) {
    const Path& folder = model.logger().directory();
    std::error_code ignored; // The file manager has its own words for a folder that is not there.
    // Creates missing parents too, and leaves an existing folder alone, so the button also works
    // before anything was logged. This overload reports a failure through the error code instead
    // of throwing out of the click handler.
    std::filesystem::create_directories(folder, ignored);
    model.platform().workspace.openFolder(folder);
}

} // namespace

LoggingSettings::LoggingSettings(AppModel& model) {
    auto* const showLogs = new Button(localized("Show Logs in Finder"));
    connect(showLogs, &Button::clicked, this, [&model] { showLogsInFinder(model); });
    setContent(*this, form({recordingSection(model.preferences()), section({.rows = {showLogs}})}));
}

} // namespace kelvra

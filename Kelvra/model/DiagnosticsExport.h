#pragma once

#include "Kelvra/services/HelperManager.h"
#include "Kelvra/services/Preferences.h"
#include "KelvraCore/control/FanControlEngine.h"
#include "KelvraCore/monitoring/DiagnosticsReport.h"
#include "platform/Platform.h"

// What the app adds to the diagnostics report, and how the user gets the file.
namespace kelvra {

/// The text with "~" for the user's home folder and "<user>" for the login name.
[[nodiscard]] std::string anonymized(std::string_view text, const UserAccount& user);

/// The settings, and how the helper and the fans stand.
[[nodiscard]] std::vector<DiagnosticsReport::Detail> diagnosticsDetails(const Preferences& preferences,
                                                                        const HelperManager& helper,
                                                                        const FanControlEngine& cooling,
                                                                        const UserAccount& user);

/// The newest lines that the app has logged in the last two hours, anonymized and oldest first.
[[nodiscard]] std::vector<std::string> recentLog(const Log& log, Date now, const UserAccount& user);

/// Asks where to save the report, writes it there and reveals it, or shows why that failed.
void offerToSave(std::string report, const Platform& platform);

} // namespace kelvra

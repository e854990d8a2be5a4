#pragma once

#include "support/Files.h"
#include "support/Subscription.h"

#include <string>

namespace kelvra {

/// Sets an environment variable, also for the programs that the test starts, while the result lives.
Subscription withVariable(const std::string& name, const std::string& value);
/// Such as "de_DE.UTF-8".
Subscription withLocale(const std::string& name);
/// Such as "Europe/Berlin".
Subscription withTimeZone(const std::string& name);

/// Makes it the home folder, and puts the user's other folders in it.
void moveHomeTo(const Path& folder);
/// From then on the process is in the C locale, which writes numbers as `en_US` does and measures in metric units,
/// and in UTC, with no display and no message bus.
void leaveTheDesktop();
/// Leaves the desktop, and makes every test start in a home of its own.
void isolateTests();

[[nodiscard]] Path sourceFolder();
[[nodiscard]] Path buildFolder();

} // namespace kelvra

#pragma once

#include <string>

namespace kelvra {

/// The ICU name of the user's locale for numbers and dates, such as "de_DE". The `C` locales, which have no digit
/// grouping, count as "en_US".
[[nodiscard]] std::string currentLocaleName();

/// Whether the user measures in US units. The `C` locales measure in metric ones.
[[nodiscard]] bool usesUSMeasurements();

} // namespace kelvra

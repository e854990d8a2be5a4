#pragma once

#include <string>

// Where the product lives on the web, as the build's KELVRA_WEBSITE_URL sets it.
namespace kelvra {

/// Ends in "/".
[[nodiscard]] std::string websiteURL();
[[nodiscard]] std::string releaseNotesURL();

} // namespace kelvra

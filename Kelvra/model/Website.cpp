/*
 * Builds the product's web addresses; the release notes' file name is appended directly, so the
 * base must end in a slash.
 */
#include "Kelvra/model/Website.h"

namespace kelvra {

std::string websiteURL() {
    return KELVRA_WEBSITE_URL;
}

std::string releaseNotesURL() {
    return websiteURL() + "changes.txt";
}

} // namespace kelvra

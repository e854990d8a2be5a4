#include "support/locale/CurrentLocale.h"

#include <unicode/ulocdata.h>

#include <cstdlib>
#include <string_view>

namespace kelvra {

namespace {

/// The name that the environment gives the category, without its encoding and modifier; "C" when it gives none.
std::string_view localeName(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const char* const value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const std::string_view setting(value);
        const std::string_view name = setting.substr(0, setting.find_first_of(".@"));
        return name == "POSIX" ? "C" : name;
    }
    return "C";
}

} // namespace

std::string currentLocaleName() {
    const std::string_view name = localeName("LC_NUMERIC");
    return std::string(name == "C" ? "en_US" : name);
}

bool usesUSMeasurements() {
    const std::string_view name = localeName("LC_MEASUREMENT");
    UErrorCode status = U_ZERO_ERROR;
    return name != "C" && ulocdata_getMeasurementSystem(std::string(name).c_str(), &status) == UMS_US &&
           U_SUCCESS(status);
}

} // namespace kelvra

#include "support/locale/CurrentLocale.h"

#include <unicode/ulocdata.h>

#include <cstdlib>
#include <string_view>

namespace kelvra {

namespace {

std::string localeName(const char* category) {
    for (const char* variable : {"LC_ALL", category, "LANG"}) {
        const char* const value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const std::string_view setting(value);
        const std::string_view name = setting.substr(0, setting.find_first_of(".@"));
        return std::string(name == "C" || name == "POSIX" ? "en_US" : name);
    }
    return "en_US";
}

} // namespace

std::string currentLocaleName() {
    return localeName("LC_NUMERIC");
}

bool usesUSMeasurements() {
    UErrorCode status = U_ZERO_ERROR;
    return ulocdata_getMeasurementSystem(localeName("LC_MEASUREMENT").c_str(), &status) == UMS_US && U_SUCCESS(status);
}

} // namespace kelvra

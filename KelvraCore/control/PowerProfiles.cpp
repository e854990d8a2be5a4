#include "KelvraCore/control/PowerProfiles.h"

#include "support/json/JSON.h"

namespace kelvra {

PowerProfiles PowerProfiles::fromJSON(std::string_view text) {
    const JSON object = parseJSON(text);
    return {.isEnabled = asBoolean(requiredMember(object, "isEnabled")),
            .onBattery = asCase<CoolingMode>(requiredMember(object, "onBattery")),
            .onAdapter = asCase<CoolingMode>(requiredMember(object, "onAdapter"))};
}

std::string PowerProfiles::toJSON() const {
    return jsonText({{"isEnabled", isEnabled}, {"onBattery", rawValue(onBattery)}, {"onAdapter", rawValue(onAdapter)}});
}

} // namespace kelvra

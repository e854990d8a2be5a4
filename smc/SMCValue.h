#pragma once

#include "smc/SMCCodec.h"
#include "smc/SMCKey.h"
#include "smc/SMCKeyInfo.h"

namespace kelvra {

struct SMCValue {
    SMCKey key;
    SMCKeyInfo info;
    /// At most 32, whatever the key's size.
    std::vector<std::uint8_t> bytes;

    [[nodiscard]] std::optional<double> doubleValue() const { return SMCCodec::decode(bytes, info.dataType); }

    bool operator==(const SMCValue&) const = default;
};

} // namespace kelvra

#pragma once

#include "smc/SMCKey.h"

namespace kelvra {

/// The controller's keys as numbers, which is all that fan control needs.
class SMCKeyAccess {
public:
    virtual ~SMCKeyAccess() = default;

    /// Empty on any failure.
    [[nodiscard]] virtual std::optional<double> number(SMCKey key) = 0;
    [[nodiscard]] virtual bool contains(SMCKey key) = 0;
    /// Throws `SMCError`.
    virtual void write(SMCKey key, double value) = 0;
};

} // namespace kelvra

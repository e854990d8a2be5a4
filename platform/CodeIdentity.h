#pragma once

#include <optional>
#include <string>

namespace kelvra {

/// What the running program's own code signature says.
class CodeIdentity {
public:
    virtual ~CodeIdentity() = default;
    /// Empty for a program that is unsigned, or was altered after signing.
    [[nodiscard]] virtual std::optional<std::string> teamIdentifier() const = 0;
};

} // namespace kelvra

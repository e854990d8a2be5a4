#pragma once

#include "platform/CodeIdentity.h"
#include "support/Files.h"

namespace kelvra {

/// The identity in an executable's seal, by default the running program's.
class ExecutableIdentity final : public CodeIdentity {
public:
    explicit ExecutableIdentity(Path executable = "/proc/self/exe") : executable_(std::move(executable)) {}

    /// Reads the whole file.
    [[nodiscard]] std::optional<std::string> teamIdentifier() const override;

private:
    Path executable_;
};

} // namespace kelvra

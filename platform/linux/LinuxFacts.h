#pragma once

#include "platform/SystemFacts.h"
#include "support/Files.h"

namespace kelvra {

/// What the kernel, and the files under `root`, tell about this machine.
class LinuxFacts final : public SystemFacts {
public:
    explicit LinuxFacts(Path root) : root_(std::move(root)) {}

    [[nodiscard]] std::optional<std::string> sysctlBytes(std::string_view name) const override;
    [[nodiscard]] std::optional<std::int32_t> sysctlInt(std::string_view name) const override;
    [[nodiscard]] std::string architecture() const override;
    [[nodiscard]] int processorCount() const override;
    [[nodiscard]] std::uint64_t physicalMemoryBytes() const override;
    [[nodiscard]] std::string operatingSystemVersion() const override;

private:
    Path root_;
};

} // namespace kelvra

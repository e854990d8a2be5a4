#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvra {

/// What machine and system this is. Any thread may ask.
class SystemFacts {
public:
    virtual ~SystemFacts() = default;
    /// The bytes of a system-control value such as "hw.model"; empty when there is none.
    [[nodiscard]] virtual std::optional<std::string> sysctlBytes(std::string_view name) const = 0;
    [[nodiscard]] virtual std::optional<std::int32_t> sysctlInt(std::string_view name) const = 0;
    [[nodiscard]] virtual std::string architecture() const = 0;
    [[nodiscard]] virtual int processorCount() const = 0;
    [[nodiscard]] virtual std::uint64_t physicalMemoryBytes() const = 0;
    [[nodiscard]] virtual std::string operatingSystemVersion() const = 0;
};

} // namespace kelvra

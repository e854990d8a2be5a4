#pragma once

#include "support/Date.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvra {

/// Opaque bytes, as opposed to a text.
struct DefaultsData {
    std::string bytes;
    bool operator==(const DefaultsData&) const = default;
};

using DefaultsValue = std::variant<std::string, double, bool, std::vector<std::string>, DefaultsData, Date>;

/// The user's settings, by key. A change is visible at once and outlasts the process, unless `unsavableFile` says
/// otherwise. For the main thread.
class Defaults {
public:
    virtual ~Defaults() = default;
    [[nodiscard]] virtual std::optional<DefaultsValue> value(const std::string& key) const = 0;
    virtual void set(const std::string& key, DefaultsValue value) = 0;
    virtual void remove(const std::string& key) = 0;
    /// The file that held the settings but could not be read, and that is therefore never written: changes then last
    /// only until the process ends. Empty while they are kept.
    [[nodiscard]] virtual std::optional<std::string> unsavableFile() const { return std::nullopt; }

    /// The stored value when it is of exactly that type.
    template <class T>
    [[nodiscard]] std::optional<T> get(const std::string& key) const {
        const auto stored = value(key);
        const T* const typed = stored ? std::get_if<T>(&*stored) : nullptr;
        return typed ? std::optional(*typed) : std::nullopt;
    }
};

} // namespace kelvra

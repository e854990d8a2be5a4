#pragma once

#include "platform/Property.h"
#include "support/Files.h"

#include <optional>
#include <string>

namespace kelvra {

/// The folder that the app runs from, and its information dictionary.
struct Bundle {
    Path path;
    PropertyDictionary info;

    /// The entry, when it is a text.
    [[nodiscard]] std::optional<std::string> text(std::string_view key) const {
        const auto* const found = findProperty<std::string>(info, key);
        return found ? std::optional(*found) : std::nullopt;
    }

    [[nodiscard]] std::optional<std::string> identifier() const { return text("CFBundleIdentifier"); }
    /// As the user sees it; "dev" when the bundle names none.
    [[nodiscard]] std::string version() const { return text("CFBundleShortVersionString").value_or("dev"); }
    [[nodiscard]] std::string build() const { return text("CFBundleVersion").value_or("0"); }
};

} // namespace kelvra

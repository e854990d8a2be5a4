#pragma once

#include "platform/Property.h"
#include "support/Files.h"

#include <optional>
#include <string_view>

namespace kelvra {

/// The dictionary of an XML property list. Entries that a `Property` cannot hold (arrays, data and dates) are left out.
/// Throws `DecodingError`.
[[nodiscard]] PropertyDictionary parsePropertyList(std::string_view xml);

/// Empty when the file is missing or is no property list.
[[nodiscard]] std::optional<PropertyDictionary> readPropertyList(const Path& file);

} // namespace kelvra

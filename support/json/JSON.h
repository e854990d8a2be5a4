#pragma once

#include "support/Date.h"
#include "support/DecodingError.h"
#include "support/RawValues.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// Strict reading of JSON from outside: everything here throws `DecodingError` for what is not exactly as asked.
namespace kelvra {

/// Objects keep their keys in the order of writing.
using JSON = nlohmann::ordered_json;

/// Also refuses nesting deeper than any of Kelvra's formats has, which could otherwise exhaust the stack.
[[nodiscard]] JSON parseJSON(std::string_view text);

/// Compact text. Bytes that are not valid UTF-8 are replaced, so this cannot fail.
[[nodiscard]] std::string jsonText(const JSON& value);

/// The object's value under the key; null when the key is missing or holds null.
[[nodiscard]] const JSON* optionalMember(const JSON& object, const std::string& key);
[[nodiscard]] const JSON& requiredMember(const JSON& object, const std::string& key);

[[nodiscard]] const JSON& asObject(const JSON& value);
[[nodiscard]] const JSON::array_t& asArray(const JSON& value);
[[nodiscard]] const std::string& asText(const JSON& value);
[[nodiscard]] bool asBoolean(const JSON& value);
[[nodiscard]] double asNumber(const JSON& value);
/// 5.0 is an integer; 5.5 and numbers beyond 64 bits are not.
[[nodiscard]] std::int64_t asInteger(const JSON& value);
/// Seconds since 2001.
[[nodiscard]] Date asDate(const JSON& value);

template <HasRawValues Enum>
[[nodiscard]] Enum asCase(const JSON& value) {
    if (const auto found = fromRawValue<Enum>(asText(value)))
        return *found;
    throw DecodingError("Unknown value " + jsonText(value));
}

} // namespace kelvra

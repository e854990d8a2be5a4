#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace kelvra {

struct Property;
using PropertyDictionary = std::map<std::string, Property, std::less<>>;

/// A value of a registry entry or a property list.
struct Property : std::variant<bool, std::int64_t, std::uint64_t, double, std::string, PropertyDictionary> {
    using variant::variant;
};

/// The value under the key when it is of exactly that type, else null.
template <class T>
[[nodiscard]] const T* findProperty(const PropertyDictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace kelvra

/*
 * Keeps settings in a plain map that tests can also fill or inspect directly, without a file.
 */
#pragma once

#include "platform/Defaults.h"

#include <map>

namespace kelvra {

struct MemoryDefaults final : Defaults {
    std::map<std::string, DefaultsValue> values;

    [[nodiscard]] std::optional<DefaultsValue> value(const std::string& key) const override {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    // Replaces an existing value, which `insert` would leave as it was.
    void set(const std::string& key, DefaultsValue value) override { values.insert_or_assign(key, std::move(value)); }
    void remove(const std::string& key) override { values.erase(key); }
};

} // namespace kelvra

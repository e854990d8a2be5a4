/*
 * Keeps the login item's state in a flag, and can be set to refuse changes.
 */
#pragma once

#include "platform/LoginItem.h"

#include <optional>
#include <stdexcept>

namespace kelvra {

struct FakeLoginItem final : LoginItem {
    bool enabled = false;
    /// What every change throws, when set.
    std::optional<std::string> failure;

    [[nodiscard]] bool isEnabled() const override { return enabled; }
    void enable() override { change(true); }
    void disable() override { change(false); }

private:
    void change(bool wanted) {
        // Thrown before the assignment, so a refused change leaves the old state.
        if (failure)
            throw std::runtime_error(*failure);
        enabled = wanted;
    }
};

} // namespace kelvra

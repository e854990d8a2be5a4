#pragma once

#include "platform/LoginItem.h"
#include "support/Files.h"

#include <string>

namespace kelvra {

/// A login item as a desktop entry in the user's autostart folder.
class AutostartEntry final : public LoginItem {
public:
    AutostartEntry(Path file, std::string name, Path program)
        : file_(std::move(file)), name_(std::move(name)), program_(std::move(program)) {}

    /// False also when the desktop's settings have switched the entry off, or it starts a copy that lies elsewhere.
    [[nodiscard]] bool isEnabled() const override;
    void enable() override;
    void disable() override;

private:
    const Path file_;
    const std::string name_;
    const Path program_;
};

} // namespace kelvra

#pragma once

#include "support/Files.h"

#include <functional>
#include <optional>
#include <string>

namespace kelvra {

/// The system's standard panels. For the main thread, where it calls the completion.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    /// Asks where to save a plain-text file; the answer is empty when the user cancels.
    virtual void askWhereToSave(const std::string& suggestedName, const std::string& message,
                                std::function<void(std::optional<Path>)> completion) = 0;
    virtual void showError(const std::string& message) = 0;
};

} // namespace kelvra

/*
 * Answers the save dialog from a preset location and records what the user would have been shown.
 */
#pragma once

#include "platform/Dialogs.h"

#include <vector>

namespace kelvra {

struct FakeDialogs final : Dialogs {
    struct SavePanel {
        std::string suggestedName;
        std::string message;
    };

    /// Without one, the user cancels.
    std::optional<Path> saveLocation;
    std::vector<SavePanel> savePanels;
    std::vector<std::string> errors;

    void askWhereToSave(const std::string& suggestedName, const std::string& message,
                        std::function<void(std::optional<Path>)> completion) override {
        savePanels.push_back({suggestedName, message});
        // Runs before this method returns, so a caller must be ready for the answer at once; the
        // panel is already on record.
        completion(saveLocation);
    }
    void showError(const std::string& message) override { errors.push_back(message); }
};

} // namespace kelvra

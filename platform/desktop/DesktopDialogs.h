#pragma once

#include "platform/Dialogs.h"

#include <QObject>

class QDialog;

namespace kelvra {

/// Qt's standard dialogs. They are modal without a nested event loop, so the app can quit while one is open.
class DesktopDialogs final : public Dialogs {
public:
    void askWhereToSave(const std::string& suggestedName, const std::string& message,
                        std::function<void(std::optional<Path>)> completion) override;
    void showError(const std::string& message) override;

private:
    void present(QDialog* dialog);

    /// Takes the dialogs that are still open with it, unanswered.
    QObject owner_;
};

} // namespace kelvra

#pragma once

#include <QWidget>

namespace kelvra {

class UpdateManager;

/// The General tab's section for an app that has an updater.
class UpdateSettings final : public QWidget {
public:
    explicit UpdateSettings(UpdateManager& updates);
};

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/DetailTarget.h"

#include <QPointer>
#include <QWidget>

class QDialog;

namespace kelvra {

class AppCommands;
class AppModel;
class Page;
class Stack;
class ViewState;

/// The main window: the sidebar beside the selected page, and the history sheet over both. Only the selected page
/// exists. While the window is visible, the model's display revision rises with every tick.
class RootView final : public QWidget {
public:
    static constexpr QSize defaultSize{960, 660};
    static constexpr QSize smallestSize{760, 520};

    RootView(AppModel& model, ViewState& viewState, const AppCommands& commands);

private:
    [[nodiscard]] Page* makePage() const;
    void showSelectedPage();
    void presentSheet(const DetailTarget& target);

    AppModel& model_;
    ViewState& viewState_;
    const AppCommands& commands_;
    const ShowDetailAction showDetail_{std::bind_front(&RootView::presentSheet, this)};
    Stack* detailColumn_;
    Page* page_ = nullptr;
    QPointer<QDialog> sheet_;
};

} // namespace kelvra

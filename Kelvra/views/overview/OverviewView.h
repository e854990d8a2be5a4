#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/components/layout/Page.h"

#include <vector>

namespace kelvra {

class AppModel;
class Button;
class CategoryCard;
class PowerCard;
class ViewState;

/// The first page: how the Mac is coping, its fans, its parts and the apps that keep it busy. It has the model watch
/// the apps' activity while it can be seen.
class OverviewView final : public Page {
public:
    OverviewView(AppModel& model, ViewState& viewState, const ShowDetailAction& showDetail);

private:
    QWidget* makeGrid(const ShowDetailAction& showDetail);
    void refresh();

    const AppModel& model_;
    std::vector<CategoryCard*> categories_;
    PowerCard* power_ = nullptr;
    Button* allSensors_;
};

} // namespace kelvra

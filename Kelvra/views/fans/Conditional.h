#pragma once

#include "Kelvra/views/components/layout/Stack.h"

#include <utility>

namespace kelvra {

class AppModel;

/// The place of a view that exists only while a condition holds, so that it costs nothing meanwhile and comes back in
/// its first state. The view is made from the model and has a `refresh()`.
template <class View>
class Conditional final : public Stack {
public:
    explicit Conditional(AppModel& model) : Stack(Qt::Vertical, 0), model_(model) {}

    void refresh(bool isPresent) {
        if (isPresent && view_) {
            view_->refresh();
        } else if (isPresent) {
            view_ = new View(model_);
            view_->refresh();
            add(view_);
            view_->show();
        } else if (View* const leaving = std::exchange(view_, nullptr)) {
            // It may be the one whose click led here.
            leaving->hide();
            leaving->deleteLater();
        }
    }

private:
    AppModel& model_;
    View* view_ = nullptr;
};

} // namespace kelvra

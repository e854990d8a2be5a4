#pragma once

#include <QScrollArea>

namespace kelvra {

/// Scrolls its content vertically, over whatever lies behind it, and follows the keyboard's focus. It fills the room
/// it is given.
class ScrollView final : public QScrollArea {
public:
    explicit ScrollView(QWidget* content);

    /// Makes it as high as its content instead, up to a limit.
    ScrollView* fittingUpTo(int maximumHeight);

    [[nodiscard]] bool hasHeightForWidth() const override { return fitsContent_; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

private:
    bool viewportEvent(QEvent* event) override;

    bool fitsContent_ = false;
};

/// A page's scrolling body: the content within margins of 24, centred, and no wider with them than `maximumWidth`.
ScrollView* scrollingPage(QWidget* content, int maximumWidth = 1100);

} // namespace kelvra

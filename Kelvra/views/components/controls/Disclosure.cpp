/*
 * Puts a clickable title above a content widget and ties the two together through the title's
 * checked state. A click or a key toggles the header, and that one signal both turns the chevron
 * and shows or hides the content, so neither keeps a state of its own.
 */
#include "Kelvra/views/components/controls/Disclosure.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/FocusRing.h"
#include "Kelvra/views/components/theme/AnimatedValue.h"
#include "Kelvra/views/components/theme/Painting.h"

#include <QAbstractButton>

namespace kelvra {
namespace {

class Header final : public QAbstractButton {
public:
    explicit Header(const QString& title) {
        setAccessibleRole(*this, QAccessible::Button);
        makeKeyboardFocusable(*this, 4);
        setCheckable(true);
        setText(title);
        connect(this, &QAbstractButton::toggled, this,
                [this](bool isOpen) { degrees_.animateUnlessReduced(isOpen ? 90 : 0, Animation::quick); });
    }

    // The indent leaves room for the chevron: a text 60 wide asks for 18 + 60 + 2 = 80.
    [[nodiscard]] QSize sizeHint() const override { return {indent + textWidth(text(), font()) + 2, 18}; }

private:
    static constexpr int indent = 18;

    void paintEvent(QPaintEvent*) override {
        WidgetPainter painter(this);
        drawChevron(painter, QPointF(6, height() / 2.0), degrees_.value(), themeColor(ColorRole::secondary), 3.5);
        drawText(painter, rect().adjusted(indent, 0, 0, 0), text(), themeColor(ColorRole::primary));
    }

    AnimatedValue degrees_{*this};
};

} // namespace

Disclosure::Disclosure(const QString& title, QWidget* content) : Stack(Qt::Vertical, 8) {
    auto* const header = new Header(title);
    add(header);
    add(content);
    // The header starts unchecked, so the content must start hidden for the first toggle to open
    // it.
    content->hide();
    connect(header, &QAbstractButton::toggled, content, &QWidget::setVisible);
}

} // namespace kelvra

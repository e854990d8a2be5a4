#pragma once

#include "Kelvra/views/components/theme/Theme.h"

#include <QWidget>

namespace kelvra {

/// One line of plain text, never markup, elided when it is short of room. Setting what it already shows is free, and a
/// new text of the same size moves nothing else.
class Label : public QWidget {
    Q_OBJECT

public:
    explicit Label(const QString& text = {}, Font font = fonts::body, ColorRole color = ColorRole::primary);

    [[nodiscard]] const QString& text() const { return text_; }
    [[nodiscard]] ColorRole color() const { return color_; }
    [[nodiscard]] bool isElided() const;

    void setText(const QString& text);
    void setColor(ColorRole color);

    /// Wraps onto as many lines as it needs, or onto so many at most.
    Label* wrapping(int lineLimit = 1000);
    /// Within a width beyond the text's own, of which it asks for at least `minimumWidth`.
    Label* aligned(Qt::Alignment alignment, int minimumWidth = 0);
    Label* eliding(Qt::TextElideMode elision);
    /// Never gives up any of its width: for a value beside a name.
    Label* rigid();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return lineLimit_ > 1; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    void paintEvent(QPaintEvent* event) override;
    /// The last line holds all that is left.
    [[nodiscard]] QStringList lines(int width) const;

    QString text_;
    int textWidth_ = 0;
    int lineHeight_;
    ColorRole color_;
    int lineLimit_ = 1;
    int minimumWidth_ = 0;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    Qt::TextElideMode elision_ = Qt::ElideRight;
};

/// A label that wraps.
Label* paragraph(const QString& text = {}, Font font = fonts::body, ColorRole color = ColorRole::primary);

} // namespace kelvra

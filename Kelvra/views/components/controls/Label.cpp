/*
 * Lays out and paints plain text on one line or several, and tells the layout how much room it
 * needs. setText caches the width of the whole text, which the size hints use and which lets
 * lines() skip wrapping when the text fits. heightForWidth, isElided and paintEvent all take their
 * lines from lines(), so measuring and painting agree on the breaks.
 */
#include "Kelvra/views/components/controls/Label.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"

#include <QTextLayout>

namespace kelvra {

Label::Label(const QString& text, Font font, ColorRole color) : lineHeight_(font.lineHeight()), color_(color) {
    setAccessibleRole(*this, QAccessible::StaticText);
    // Must come before setText, which measures the text in the widget's font.
    setFont(font);
    setText(text);
}

bool Label::isElided() const {
    // The last line takes in all the remaining text, so it is the one that can be too long.
    return textWidth(lines(width()).last(), font()) > width();
}

void Label::setText(const QString& text) {
    const QString line = QString(text).replace('\n', ' ');
    if (line == text_)
        return;
    const QSize before = sizeHint();
    text_ = line;
    textWidth_ = textWidth(text_, font());
    setAccessibleName(text_);
    // Asks for a new layout only if the hint changes or the wrapped text needs another height than
    // it has now.
    if (sizeHint() != before || (hasHeightForWidth() && heightForWidth(width()) != height()))
        updateGeometry();
    update();
}

void Label::setColor(ColorRole color) {
    if (std::exchange(color_, color) != color)
        update();
}

Label* Label::wrapping(int lineLimit) {
    lineLimit_ = lineLimit;
    updateGeometry();
    return this;
}

Label* Label::aligned(Qt::Alignment alignment, int minimumWidth) {
    alignment_ = alignment;
    minimumWidth_ = minimumWidth;
    updateGeometry();
    return this;
}

Label* Label::eliding(Qt::TextElideMode elision) {
    elision_ = elision;
    return this;
}

Label* Label::rigid() {
    // This policy makes the size hint the minimum, in place of the narrower minimumSizeHint.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return this;
}

QSize Label::sizeHint() const {
    return {std::max(textWidth_, minimumWidth_), lineHeight_};
}

QSize Label::minimumSizeHint() const {
    // Lets a long text shrink to about a square: 120 wide with a line height of 16 gives 16, while
    // a text 10 wide keeps its 10.
    return {std::max(std::min(textWidth_, lineHeight_), minimumWidth_), lineHeight_};
}

int Label::heightForWidth(int width) const {
    return static_cast<int>(lines(width).size()) * lineHeight_;
}

QStringList Label::lines(int width) const {
    if (lineLimit_ == 1 || textWidth_ <= width)
        return {text_};
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(text_, font());
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList result;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Kerning against the following space can make a line a little narrower than it is by itself.
        line.setLineWidth(width - 1);
        // With a limit of 2, the second line gets everything from its start to the end of the
        // text, and painting elides it.
        const bool isLast = result.size() + 1 == lineLimit_;
        result.append(text_.mid(line.textStart(), isLast ? -1 : line.textLength()).trimmed());
        if (isLast)
            break;
    }
    layout.endLayout();
    return result;
}

void Label::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    const QStringList shown = lines(width());
    // Centres the block of lines: two lines of 16 in a height of 40 start at 4. If the height is
    // too small, they start at the top.
    QRect place(0, std::max(0, height() - static_cast<int>(shown.size()) * lineHeight_) / 2, width(), lineHeight_);
    for (const QString& line : shown) {
        drawText(painter, place, line, themeColor(color_), alignment_, elision_);
        place.translate(0, lineHeight_);
    }
}

Label* paragraph(const QString& text, Font font, ColorRole color) {
    return (new Label(text, font, color))->wrapping();
}

} // namespace kelvra

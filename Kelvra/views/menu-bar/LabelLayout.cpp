/*
 * Works out where a menu-bar item's symbol and text go in a slot, without drawing. A slot wider
 * than it is high first tries both on one row; if they don't fit, or the slot is square or
 * upright, the text takes the whole slot. Layout and drawing both take line widths from the same
 * cache, so they agree.
 */
#include "Kelvra/views/menu-bar/LabelLayout.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "support/Numbers.h"

#include <algorithm>
#include <map>

namespace kelvra {
namespace {

constexpr int symbolSpacing = 4;
constexpr int smallestLegibleSize = 9;
constexpr double tightestSqueeze = 2.0 / 3;

QString textOf(const MenuBarContent& content) {
    return verbatim(content.text.value_or(""));
}

// Integer arithmetic: a height of 22 gives 66 / 5 = 13, 16 gives 10, raised to 11, and 48 gives
// 23, lowered to 22.
Font fontBesideSymbol(int height) {
    return Font{std::clamp((height * 2 + 22) / 5, 11, 22)}.medium().tabular();
}

LabelLayout symbolAlone(QSize slot) {
    const int side = std::min(slot.width(), slot.height());
    const QRect plate((slot.width() - side) / 2, (slot.height() - side) / 2, side, side);
    const int inset = side / 8;
    return {.plate = plate, .symbol = plate.adjusted(inset, inset, -inset, -inset)};
}

LabelLayout sideBySide(const QString& text, int height) {
    const Font font = fontBesideSymbol(height);
    const int side = font.symbolSide();
    const int margin = font.size / 4;
    const int plateHeight = std::min(height, side + 2 * margin);
    const int top = (height - plateHeight) / 2;
    const QRect symbol(margin, (height - side) / 2, side, side);
    const QRect line(margin + side + symbolSpacing, top, LabelLayout::lineWidth(text, font), plateHeight);
    return {.plate = QRect(0, top, line.x() + line.width() + 2 * margin, plateHeight),
            .symbol = symbol,
            .text = line,
            .lines = {text},
            .font = font};
}

int widestOf(const QStringList& lines, Font font) {
    // Starts at 1 because textAlone divides by the result.
    int widest = 1;
    for (const QString& line : lines)
        widest = std::max(widest, LabelLayout::lineWidth(line, font));
    return widest;
}

// Measures at the tallest size the height allows, shrinks that to the width, then measures again
// for the squeeze. In a 24 by 24 slot a single line starts at size 16 with 22 pixels of width. If
// it measures 30, the fitting size is 11.7; where that is below the body size, squeezing allows
// 17, capped at 16, and the final squeeze is 22 / 30.
LabelLayout textAlone(const QStringList& lines, QSize slot) {
    const QRect plate({}, slot);
    const int inset = slot.height() / 20;
    const QRect text = plate.adjusted(inset, inset, -inset, -inset);
    // Digits are about three quarters as high as their type, which leaves a gap between two lines.
    const int tallest = lines.size() == 1 ? text.height() * 3 / 4 : text.height() * 9 / 16;
    const Font tallestFont = Font{std::max(1, tallest)}.semibold().tabular();
    const double room = static_cast<double>(text.width()) / widestOf(lines, tallestFont);
    // Narrow letters read better than tiny ones, but large ones look best as they are.
    const double squeezeWanted = tallest * room >= fonts::body.size ? 1 : tightestSqueeze;
    Font font = tallestFont;
    font.size = std::clamp(roundedToInt(std::floor(tallest * room / squeezeWanted)), 1, font.size);
    return {.plate = plate,
            .text = text,
            .lines = lines,
            .font = font,
            .squeeze = std::min(1.0, static_cast<double>(text.width()) / widestOf(lines, font))};
}

// Shortens lines so that a larger size fits: "1,200" becomes "1200".
QStringList bareNumbers(QStringList lines) {
    for (QString& line : lines)
        line.removeIf(
            [](QChar letter) { return letter == u'°' || letter == u',' || letter == u'.' || letter.isSpace(); });
    return lines;
}

} // namespace

LabelLayout LabelLayout::of(const MenuBarContent& content, QSize slot) {
    const QString text = textOf(content);
    if (text.isEmpty())
        return symbolAlone(slot);
    if (slot.width() > slot.height()) {
        LabelLayout layout = sideBySide(text, slot.height());
        // A negative spare means that the row is too wide, so the text-only layout below takes
        // over.
        if (const int spare = slot.width() - layout.plate.width(); spare >= 0) {
            for (QRect* const part : {&layout.plate, &layout.symbol, &layout.text})
                part->translate(spare / 2, 0);
            return layout;
        }
    }
    const LabelLayout layout = textAlone(text.split(" · "), slot);
    // The second attempt is final, even if it is still below the legible size.
    return layout.font.size >= smallestLegibleSize ? layout : textAlone(bareNumbers(layout.lines), slot);
}

int LabelLayout::idealWidth(const MenuBarContent& content, int height) {
    const QString text = textOf(content);
    return text.isEmpty() ? height : sideBySide(text, height).plate.width();
}

int LabelLayout::lineWidth(QString line, Font font) {
    // Shaping is the dearest part of a redraw. With tabular digits, a day's texts come down to a handful of patterns.
    static std::map<std::pair<QString, Font>, int> widths;
    // Turns each digit into the zero of its own script, so "47°" and "52°" share the entry "00°".
    // This holds only while all digits are equally wide.
    for (QChar& letter : line)
        if (letter.isDigit())
            letter = QChar(letter.unicode() - letter.digitValue());
    const auto [entry, isNew] = widths.try_emplace({line, font});
    if (isNew)
        entry->second = textWidth(line, font);
    return entry->second;
}

} // namespace kelvra

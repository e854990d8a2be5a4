/*
 * Checks how the menu-bar label arranges a symbol and text in slots of different sizes, and how it
 * paints them. LabelLayout::of() decides what fits, and idealWidth() gives the width that leaves
 * room for the symbol. The last test paints every content through MenuBarLabel on a light and a
 * dark background and compares the pixels.
 */
#include "Kelvra/views/menu-bar/MenuBarLabel.h"

#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/menu-bar/LabelLayout.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace kelvra {
namespace {

constexpr int trayHeights[] = {16, 22, 24, 32, 48};

struct MenuBarLabelTest : testing::Test {
    TestTheme theme;
    const std::vector<MenuBarContent> contents{{"thermometer.low", "48°"},
                                               {"thermometer.high", "208°"},
                                               {"fan", "3,910"},
                                               {"exclamationmark.triangle.fill", "221° · 6,000"},
                                               {"thermometer.medium", std::nullopt}};
};

TEST_F(MenuBarLabelTest, ShowsWhatTheSlotHasRoomFor) {
    // Space is saved in steps. The symbol goes first, then the text is split at its dot into two
    // lines, and in a 16-pixel square these also lose the degree sign and the thousands separator.
    // A single "72°" keeps its sign there. Without text, or with an empty one, the symbol remains.
    const struct {
        std::optional<std::string> text;
        QSize slot;
        bool hasSymbol;
        QStringList lines;
    } cases[] = {
        {"72° · 3,910", {140, 24}, true, {"72° · 3,910"}},
        {"72° · 3,910", {40, 24}, false, {"72°", "3,910"}},
        {"72° · 3,910", {24, 24}, false, {"72°", "3,910"}},
        {"72° · 3,910", {16, 16}, false, {"72", "3910"}},
        {"72°", {16, 16}, false, {"72°"}},
        {"72°", {48, 48}, false, {"72°"}},
        {"", {24, 24}, true, {}},
        {std::nullopt, {140, 24}, true, {}},
    };
    for (const auto& [text, slot, hasSymbol, lines] : cases) {
        SCOPED_TRACE(text.value_or("no text") + " in " + std::to_string(slot.width()));
        const LabelLayout layout = LabelLayout::of({.text = text}, slot);
        EXPECT_EQ(!layout.symbol.isEmpty(), hasSymbol);
        EXPECT_EQ(layout.lines.join('|').toStdString(), lines.join('|').toStdString());
    }
}

TEST_F(MenuBarLabelTest, StaysLegibleAndWithinEverySlot) {
    for (const MenuBarContent& content : contents) {
        // Covers every height in the range, as rounding could break a size between the usual ones.
        for (int height = 16; height <= 48; ++height) {
            SCOPED_TRACE(content.text.value_or("no text") + " at " + std::to_string(height));
            const QSize wide(LabelLayout::idealWidth(content, height), height);
            EXPECT_FALSE(LabelLayout::of(content, wide).symbol.isEmpty());
            for (const QSize slot : {QSize(height, height), wide}) {
                const LabelLayout layout = LabelLayout::of(content, slot);
                EXPECT_TRUE(QRect({}, slot).contains(layout.plate));
                // Uniting with a null rectangle gives the other one back, so a layout without a
                // symbol is checked by its text alone.
                EXPECT_TRUE(layout.plate.contains(layout.symbol | layout.text));
                EXPECT_GE(layout.font.size, 8);
                EXPECT_GE(layout.squeeze, 0.6);
                // The text may be narrowed to 60% of its width at most, and the narrowed line must
                // fit its area. The 0.01 absorbs floating-point error.
                for (const QString& line : layout.lines)
                    EXPECT_LE(textWidth(line, layout.font) * layout.squeeze, layout.text.width() + 0.01);
            }
        }
    }
}

TEST_F(MenuBarLabelTest, LooksTheSameOnLightAndDarkTrays) {
    QImage sheet(1100, 400, QImage::Format_RGB32);
    QPainter painter(&sheet);
    // Each half is 200 pixels high. The five rows take 142 for the labels and 48 for the gaps
    // around them, 190 in all; taller trays need a taller sheet.
    const int half = sheet.height() / 2;
    for (const int top : {0, half}) {
        painter.fillRect(0, top, sheet.width(), half, top == 0 ? QColor(0xefefef) : QColor(0x101010));
        int y = top + 8;
        for (const int height : trayHeights) {
            int x = 8;
            for (const MenuBarContent& content : contents) {
                for (const int width : {height, LabelLayout::idealWidth(content, height)}) {
                    // QIcon takes ownership of the engine it is given.
                    QIcon(new MenuBarLabel(content)).paint(&painter, x, y, width, height);
                    // Four pixels are left out on each side, because the plate's edge may blend
                    // with the background.
                    const QRect inside = LabelLayout::of(content, {width, height}).plate - QMargins(4, 4, 4, 4);
                    // The light half is painted first, so both copies exist only by now; the light
                    // one lies exactly half a sheet higher.
                    if (top == half) {
                        EXPECT_EQ(sheet.copy(inside.translated(x, y)), sheet.copy(inside.translated(x, y - half)));
                    }
                    x += width + 8;
                }
            }
            y += height + 8;
        }
    }
    QLabel picture;
    picture.setPixmap(QPixmap::fromImage(sheet));
    showWindow(picture, sheet.size());
    saveScreenshot(picture, "menu-bar-labels");
}

} // namespace
} // namespace kelvra

/*
 * Lays out labels, cards, rows and grids in real windows and checks their sizes to the pixel. Most
 * tests change a text or a number of rows after the window is shown, let the events run and then
 * measure again. layoutProblems serves as a general check for elided, clipped or overlapping
 * widgets, and the last test shows that it does find such faults. The numbers rest on a label line
 * being 16 high under the test theme.
 */
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/layout/AdaptiveGrid.h"
#include "Kelvra/views/components/layout/Card.h"
#include "Kelvra/views/components/layout/Rows.h"
#include "Kelvra/views/components/layout/ScrollView.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "tests/harness/views/LayoutProblems.h"
#include "tests/harness/views/ScreenReader.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using namespace testing;

struct Layout : Test {
    TestTheme theme;
    QWidget window;
    QString longText = QString("A very long name ").repeated(12);
};

TEST_F(Layout, TheWidestTextOfARowGivesWayFirst) {
    auto* const name = new Label(longText);
    auto* const value = new Label("3,910 rpm");
    setFittedContent(window, row(8, {name, spacer(4), value}), 300);
    showWindow(window);
    EXPECT_TRUE(name->isElided());
    EXPECT_FALSE(value->isElided());
    // QRect's right edge is left + width - 1, so 299 is the last pixel of a window 300 wide: the
    // value keeps its full place.
    EXPECT_EQ(value->geometry().right(), 299);
    EXPECT_THAT(layoutProblems(window, Elision::allowed), IsEmpty());
    EXPECT_THAT(layoutProblems(window), ElementsAre(HasSubstr("is elided")));
}

TEST_F(Layout, AFittedWindowFollowsItsWrappedTextsAndEmptyStacksTakeNoRoom) {
    Label* const text = paragraph("Short");
    Rows<Label> rows(column(0));
    setFittedContent(window, column(10, {new Card(row(8, {text})), rows.container()}), 300);
    showWindow(window);
    // 48 is one line of 16 and 32 of the card's own. The empty rows add neither height nor the gap
    // of 10.
    EXPECT_EQ(window.size(), QSize(300, 48));

    text->setText(longText);
    flushEvents();
    EXPECT_GT(window.height(), 100);
    EXPECT_THAT(layoutProblems(window), IsEmpty());

    text->setText("Short");
    rows.show(QStringList{"One"}, &Label::setText);
    flushEvents();
    // With a row to show, the gap of 10 and a line of 16 come back.
    EXPECT_EQ(window.height(), 48 + 10 + 16);
    rows.show(QStringList{}, &Label::setText);
    flushEvents();
    EXPECT_EQ(window.height(), 48);
}

TEST_F(Layout, RowsAreReusedAndAFittingScrollViewGrowsWithThemUpToItsLimit) {
    // Columns are at least 100 wide with gaps of 8. Three need 316 and four need 424, so 320 holds
    // three, stretched to fill it. Four rows then make two lines, 16 + 8 + 16 = 40 high.
    Rows<Label> rows(new AdaptiveGrid(100, 8));
    setFittedContent(window, column(0, {(new ScrollView(rows.container()))->fittingUpTo(60)}), 320);
    rows.show(QStringList(4, "Old"), &Label::setText);
    showWindow(window);
    const Label* const first = rows.rows().front();
    EXPECT_EQ(rows.rows()[2]->geometry().right(), 319);
    EXPECT_EQ(window.height(), 16 + 8 + 16);

    // Thirty rows make ten lines, 10 * 16 + 9 * 8 = 232, so the limit of 60 takes over. The first
    // label must be the same object, not a new one with a new text.
    rows.show(QStringList(30, "New"), &Label::setText);
    EXPECT_THAT(layoutProblems(window), IsEmpty());
    EXPECT_EQ(rows.rows().front(), first);
    EXPECT_EQ(window.height(), 60);

    rows.show(QStringList{"Last"}, &Label::setText);
    EXPECT_THAT(visibleTexts(window), ElementsAre("Last"));
    EXPECT_EQ(window.height(), 16);
}

TEST_F(Layout, AGrowingTextIsNeverPaintedCutShort) {
    // Notes at each paint whether the label is elided at that moment, which a check after the
    // events have run would miss. It returns false so that the label still gets its paint event.
    struct Witness final : QObject {
        std::vector<bool> elisions;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                elisions.push_back(static_cast<Label*>(watched)->isElided());
            return false;
        }
    } witness;
    auto* const speed = new Label("999 rpm");
    // The nested stacks make the wider text pass its new size up through several layouts before it
    // is painted.
    setFittedContent(window, column(0, {row(0, {column(0, {row(0, {speed})})})}), 300);
    showWindow(window);
    speed->installEventFilter(&witness);
    speed->setText("1,000 rpm");
    // Each(false) also holds for an empty list, so at least one paint has to be seen first.
    ASSERT_TRUE(eventuallyWithEvents([&] { return !witness.elisions.empty(); }));
    EXPECT_THAT(witness.elisions, Each(false));
}

TEST_F(Layout, APageIsCentredAtItsMaximumWidthAndScrolls) {
    auto* const card = new Card(paragraph(longText.repeated(6)));
    setContent(window, scrollingPage(column(24, {card}), 400));
    showWindow(window, QSize(600, 200));
    // The page of 400 is centred in 600, which leaves 100 at the left, and a margin of 24 makes
    // 124. The card is 400 - 2 * 24 = 352 wide.
    EXPECT_EQ(card->mapTo(&window, QPoint()), QPoint(124, 24));
    EXPECT_EQ(card->width(), 352);
    EXPECT_EQ(window.height(), 200);
    EXPECT_THAT(layoutProblems(window), IsEmpty());
}

TEST_F(Layout, AScreenReaderReadsAListThatGrowsAndShrinksUnderIt) {
    Rows<Label> rows(column(0));
    setContent(window, column(0, {new ScrollView(rows.container())}));
    showWindow(window, QSize(300, 200));
    // One reader lives through all the counts, so what it remembers from one count is put to the
    // test by the next.
    ScreenReader reader(window);
    // It reads the window before the first row comes, and each fall takes the scroll bar away, which the reader then
    // asks for by the count that it read before.
    for (const int count : {0, 40, 2, 40, 0, 40, 1, 3}) {
        SCOPED_TRACE(count);
        QStringList names;
        for (int number = 1; number <= count; ++number)
            names.append(QString("Row %1").arg(number));
        rows.show(names, &Label::setText);
        reader.read(); // The rows that left are hidden, and still there until the loop deletes them.
        flushEvents();
        reader.read();
        // Rows 3 and 4 lie on either side of the last count, 3: a stale row would show up as Row
        // 4, a lost one as a missing Row 3.
        EXPECT_EQ(reader.names().contains("Row 3"), count >= 3);
        EXPECT_EQ(reader.names().contains("Row 4"), count >= 4);
        EXPECT_EQ(reader.answersPastTheEnd(), 0);
    }
}

TEST_F(Layout, TheCheckFindsClippedAndOverlappingWidgets) {
    auto* const second = new Label("Second");
    setFittedContent(window, row(0, {new Label("First"), second}), 200);
    showWindow(window);
    // Moves the label behind the layout's back. At 5 down, a line of 16 reaches 21 in a window 16
    // high, and it now lies over the first label.
    second->move(5, 5);
    EXPECT_THAT(layoutProblems(window), ElementsAre(HasSubstr("sticks out"), HasSubstr("overlaps")));
}

} // namespace

} // namespace kelvra

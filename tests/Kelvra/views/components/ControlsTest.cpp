/*
 * Drives each control the way a user would, by mouse, keyboard, menu or accessibility action, and
 * checks what it reports. The fixture puts the controls into a scrolling page in a small window,
 * and record gathers the values of a control's signal in one list. Many tests mix changes made by
 * code with changes made by the user, and compare the whole list, so a report too many fails as
 * surely as a missing one.
 */
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Confirmation.h"
#include "Kelvra/views/components/controls/Disclosure.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/PopUp.h"
#include "Kelvra/views/components/controls/Pressable.h"
#include "Kelvra/views/components/controls/SearchField.h"
#include "Kelvra/views/components/controls/SegmentedControl.h"
#include "Kelvra/views/components/controls/Slider.h"
#include "Kelvra/views/components/controls/Stepper.h"
#include "Kelvra/views/components/controls/Switch.h"
#include "Kelvra/views/components/layout/Card.h"
#include "Kelvra/views/components/layout/ScrollView.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusFrame>
#include <QSignalSpy>

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using namespace testing;

struct Controls : Test {
    TestTheme theme;
    QWidget window;
    std::vector<double> reported;

    void show(std::initializer_list<QWidget*> controls) {
        setContent(window, scrollingPage(column(8, controls)));
        showWindow(window, QSize(400, 200));
    }

    // The lambda takes a double, so a switch's bool, an index and a slider's value all convert
    // into the same list: a checked switch is recorded as 1.
    template <class Control, class Signal>
    void record(Control* control, Signal signal) {
        QObject::connect(control, signal, &window, [this](double value) { reported.push_back(value); });
    }
};

TEST_F(Controls, ASwitchReportsOnlyWhatTheUserDoes) {
    auto* const control = new Switch("Alerts");
    record(control, &Switch::clicked);
    // The blank widget is 500 high in a window of 200, so the switch starts below the visible
    // part.
    show({sized(new QWidget, 10, 500), new Label("Alerts"), control});
    click(window, "Alerts");
    // Turning it off by code is silent; a report would put a 0 between the two 1s. It also lets
    // the space key turn the switch on again.
    control->setChecked(false);
    ASSERT_TRUE(tabTo(*control));
    pressKey(window, Qt::Key_Space);
    EXPECT_THAT(reported, ElementsAre(1, 1));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(control)->state().checked);
}

TEST_F(Controls, SegmentsAreChosenByClickAndArrowKeys) {
    auto* const control = new SegmentedControl("Cooling", {"Auto", "Curve", "Max"});
    record(control, &SegmentedControl::chosen);
    show({control});
    control->setCurrentIndex(1);
    // Curve is already chosen by the line above, so this click reports nothing.
    click(window, "Curve");
    click(window, "Max");
    ASSERT_TRUE(tabTo(*control));
    // Max is the last segment, so the right arrow does nothing; wrapping round would report 0. The
    // left arrow then goes from 2 to 1.
    pressKey(window, Qt::Key_Right);
    pressKey(window, Qt::Key_Left);
    EXPECT_THAT(reported, ElementsAre(2, 1));
}

TEST_F(Controls, ASliderSnapsToItsStepsAndStopsAtItsEnds) {
    auto* const slider = new Slider("Target", {55, 95}, 1);
    record(slider, &Slider::edited);
    const QSignalSpy ends(slider, &Slider::editingEnded);
    show({slider});
    slider->setValue(80);
    // The drag passes halfway, at (80 + 98) / 2 = 89, and then aims past the end, where 98 is held
    // at 95. The click at 60.2 snaps to 60, and the accessible step makes it 61.
    drag(*slider, slider->positionOf(80), slider->positionOf(98));
    click(*slider, slider->positionOf(60.2));
    QAccessible::queryAccessibleInterface(slider)->actionInterface()->doAction(
        QAccessibleActionInterface::increaseAction());
    EXPECT_THAT(reported, ElementsAre(89, 95, 60, 61));
    // The drag reports two values but is one edit, so the ends are fewer than the values.
    EXPECT_EQ(ends.size(), 2);
}

TEST_F(Controls, AStepperStaysInItsRange) {
    auto* const stepper = new Stepper("Speed", 0.05, ClosedRange<double>{0, 1});
    record(stepper, &Stepper::edited);
    show({stepper});
    stepper->setValue(0.98);
    // A full step would give 0.98 + 0.05 = 1.03, which is held at 1. The Up key at 1 changes
    // nothing and so reports nothing.
    click(*stepper, QPointF(9, 5));
    stepper->setValue(1);
    ASSERT_TRUE(tabTo(*stepper));
    pressKey(window, Qt::Key_Up);
    pressKey(window, Qt::Key_Down);
    EXPECT_THAT(reported, ElementsAre(1, 0.95));
}

TEST_F(Controls, APopUpIgnoresAnItemThatWentAwayWhileItsMenuWasOpen) {
    auto* const popUp = new PopUp("Follow", {"CPU", "GPU", "", "Sensor"});
    record(popUp, &PopUp::chosen);
    show({popUp});
    click(*popUp);
    chooseFromMenu("GPU");
    click(*popUp);
    // The items change under the open menu, which still offers Sensor. Its index no longer exists
    // in the new list, so choosing it must leave GPU as the choice.
    popUp->setItems({"CPU", "GPU"});
    chooseFromMenu("Sensor");
    EXPECT_THAT(reported, ElementsAre(1));
    EXPECT_EQ(spokenValue(*popUp), "GPU");
}

TEST_F(Controls, APressableShrinksWhilePressedAndOffersItsContextMenu) {
    // The shrinking can only be watched with motion on, as the test theme reduces it by default.
    theme.setReducesMotion(false);
    auto* const card = new Pressable(new Card(column(4, {new Label("CPU"), new Label("72°")})));
    card->setContextMenuPolicy(Qt::CustomContextMenu);
    const QSignalSpy clicks(card, &Pressable::clicked);
    const QSignalSpy menus(card, &Pressable::customContextMenuRequested);
    show({card});
    // Samples a pixel just inside the card's left edge. It turns white, the window's own colour,
    // once the card has shrunk away from it.
    const auto coversItsEdge = [&] {
        return window.grab().toImage().pixelColor(card->mapTo(&window, QPoint(2, 30))) != Qt::white;
    };
    EXPECT_EQ(&named(window, "CPU, 72°"), card);
    pressMouse(*card, {20, 20});
    EXPECT_TRUE(eventuallyWithEvents([&] { return !coversItsEdge(); }));
    releaseMouse(*card, {20, 20});
    // The effect goes when the card is back at full size, so the edge is sampled only after that.
    EXPECT_TRUE(eventuallyWithEvents([&] { return !card->graphicsEffect(); }));
    EXPECT_TRUE(coversItsEdge());
    openContextMenu(*card);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(menus.size(), 1);
}

TEST_F(Controls, TabFollowsTheLayoutAndRingsTheFocus) {
    auto* const first = new Button("First");
    Stack* const later = row(0);
    auto* const disclosure = new Disclosure("More", new Button("Inside"));
    show({first, later, disclosure});
    // Added after the window is shown, and still reached before More, so the tab order has to
    // follow the layout and not the order of creation.
    later->add(new Button("Later"));
    EXPECT_FALSE(shows(window, "Inside"));
    click(window, "More");
    // Focus that comes from a click gets no ring; only the Tab key below brings one.
    EXPECT_EQ(window.findChild<QFocusFrame*>(), nullptr);

    first->setFocus();
    for (const char* name : {"Later", "More", "Inside"}) {
        pressKey(window, Qt::Key_Tab);
        const auto* const ring = window.findChild<QFocusFrame*>();
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(spokenName(*ring->widget()).toStdString(), name);
    }
    // The focus and its ring are on the button inside at this point, so the ring's widget dies
    // with the disclosure.
    delete disclosure;
    flushEvents();
    EXPECT_LE(window.findChildren<QFocusFrame*>().size(), 1);
}

TEST_F(Controls, EscapeClearsASearch) {
    auto* const field = new SearchField("Filter");
    show({field});
    click(*field);
    typeText(window, "Tp0");
    EXPECT_EQ(field->text(), "Tp0");
    pressKey(window, Qt::Key_Escape);
    EXPECT_EQ(field->text(), "");
}

TEST_F(Controls, ASearchHasANamedButtonThatClearsIt) {
    auto* const field = new SearchField("Filter");
    show({field});
    click(*field);
    typeText(window, "Tp0");
    click(window, "Clear");
    EXPECT_EQ(field->text(), "");
}

TEST_F(Controls, OnlyTheDestructiveButtonConfirms) {
    show({});
    int confirmations = 0;
    // Opens a fresh dialog on each call. askToConfirm has to return while the dialog is still
    // open, or there would be no active modal widget to hand back.
    const auto ask = [&]() -> QWidget& {
        askToConfirm(window, {"Clear all?", "It is for good.", "Clear"}, [&] { ++confirmations; });
        showWindow(*QApplication::activeModalWidget());
        return *QApplication::activeModalWidget();
    };
    // Return must not trigger the destructive button, so it counts no confirmation, just like
    // Escape.
    pressKey(ask(), Qt::Key_Return);
    pressKey(ask(), Qt::Key_Escape);
    EXPECT_EQ(confirmations, 0);
    click(ask(), "Clear");
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

} // namespace kelvra

/*
 * Drives the app through its main menu and its keyboard shortcuts and checks what reaches the
 * simulated world: update checks, opened addresses, save panels and termination. Every test has to
 * call launch() before it touches a menu, because the helpers look up the open window by its
 * title.
 */
#include "Kelvra/model/Website.h"
#include "tests/Kelvra/views/root/WholeAppTest.h"

namespace kelvra {
namespace {

using testing::ElementsAre;

class AppCommandsTest : public WholeAppTest {
protected:
    /// Those of the app's menu, disabled ones in brackets.
    static std::vector<std::string> items() {
        // The texts are gathered while the menu is open, and it is closed again so that the next
        // call starts from the same state.
        pressKey(window(), Qt::Key_F10);
        std::vector<std::string> texts;
        for (const QAction* action : openMenu().actions())
            if (!action->isSeparator())
                texts.push_back((action->isEnabled() ? action->text() : '[' + action->text() + ']').toStdString());
        openMenu().close();
        return texts;
    }

    // Opens the main menu anew on each call, then descends one level per entry, so {"Help",
    // "Release Notes"} goes through the submenu.
    static void choose(const QStringList& path) {
        click(window(), "Main Menu");
        for (const QString& item : path)
            chooseFromMenu(item);
    }
};

TEST_F(AppCommandsTest, UpdatesAreOfferedOnlyWithAnUpdaterAndWhileItCanCheck) {
    launch();
    choose({"Check for Updates…"});
    EXPECT_EQ(world.updater.checks, 1);
    world.updater.setCanCheck(false);
    EXPECT_THAT(items(), testing::Contains("[Check for Updates…]"));

    // An app launched without its bundle info must drop the update item altogether, not merely
    // disable it as above.
    world.bundle.info.clear();
    launch();
    EXPECT_THAT(items(), ElementsAre("Overview", "Sensors", "Fans", "Battery", "Settings…", "Help", "Close Window",
                                     "Quit Kelvra"));
}

TEST_F(AppCommandsTest, HelpLeadsToTheWebsiteAndTheDiagnostics) {
    launch();
    choose({"Help", "Kelvra Website"});
    choose({"Help", "Release Notes"});
    EXPECT_THAT(world.workspace.openedURLs, ElementsAre(websiteURL(), websiteURL() + "changes.txt"));

    choose({"Help", "Export Diagnostics…"});
    world.settle();
    EXPECT_EQ(world.dialogs.savePanels.size(), 1U);
}

TEST_F(AppCommandsTest, TheMenuCanCloseItsOwnWindow) {
    launch();
    choose({"Close Window"});
    EXPECT_TRUE(eventuallyWithEvents([] { return windowsTitled("Kelvra").empty(); }));
}

TEST_F(AppCommandsTest, QuitWorksFromEveryWindow) {
    // Takes back the application that the fixture's constructor put in, since the flag read below
    // belongs to world.application.
    world.replacements.application = nullptr;
    launch();
    const auto quitsFrom = [&](QWidget& target) {
        pressShortcut(target, Qt::Key_Q);
        // Reading the flag also clears it, so each window has to raise it by itself.
        return std::exchange(world.application.hasTerminated, false);
    };
    EXPECT_TRUE(quitsFrom(window()));

    pressShortcut(window(), Qt::Key_Comma);
    EXPECT_TRUE(quitsFrom(settingsWindow()));

    click(window(), "CPU*");
    ASSERT_TRUE(QApplication::activeModalWidget());
    EXPECT_TRUE(quitsFrom(*QApplication::activeModalWidget()));
}

} // namespace
} // namespace kelvra

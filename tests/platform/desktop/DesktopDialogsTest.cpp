/*
 * Both tests open real Qt dialogs, find them as the active modal widget and check their text and
 * their end. The calls return while the dialog is still open, so the test itself can press the key
 * that answers it.
 */
#include "platform/desktop/DesktopDialogs.h"

#include "platform/common/UserFolders.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <gmock/gmock.h>

namespace kelvra {
namespace {

TEST(DesktopDialogs, TheSavePanelAnswersWithTheSuggestedFileOrNothing) {
    DesktopDialogs dialogs;
    std::vector<std::optional<Path>> answers;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        dialogs.askWhereToSave("My Report.txt", "Review it.", [&](auto file) { answers.push_back(std::move(file)); });
        QWidget* const panel = QApplication::activeModalWidget();
        ASSERT_TRUE(panel);
        EXPECT_THAT(panel->findChildren<QLabel*>(), testing::Contains(testing::Property(&QLabel::text, "Review it.")));
        // Return accepts the suggested name in the home folder, and Escape gives an empty answer,
        // so the callback runs in both cases.
        QTest::keyClick(panel->focusWidget(), key);
    }
    EXPECT_THAT(answers, testing::ElementsAre(homeFolder() / "My Report.txt", std::nullopt));
}

TEST(DesktopDialogs, AnAlertShowsPlainTextAndGoesWithItsOwner) {
    {
        DesktopDialogs dialogs;
        dialogs.showError("<b>Full</b>");
        const auto* const alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(alert);
        // With Qt's automatic format the tags would turn into bold text instead of being shown as
        // written.
        EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    }
    EXPECT_FALSE(QApplication::activeModalWidget());
}

} // namespace
} // namespace kelvra

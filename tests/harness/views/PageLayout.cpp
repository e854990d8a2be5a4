/*
 * Checks and photographs a page in each mix of theme and size. The last round of both loops
 * determines the state in which the page is left.
 */
#include "tests/harness/views/PageLayout.h"

#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <gmock/gmock.h>

namespace kelvra {

void expectCleanPage(QWidget& page, TestTheme& theme, const QString& name, Elision elision) {
    constexpr QSize fullLength(defaultPageSize.width(), 1200);
    for (const bool isDark : {true, false}) {
        theme.setDark(isDark);
        for (const QSize size : {smallestPageSize, fullLength, defaultPageSize}) {
            // The height tells the sizes apart, as in "name-dark-1200".
            const QString picture = QString("%1-%2-%3").arg(name, isDark ? "dark" : "light").arg(size.height());
            page.resize(size);
            // The new size and theme must have taken effect before the page is judged.
            flushEvents();
            EXPECT_THAT(layoutProblems(page, elision), testing::IsEmpty()) << picture.toStdString();
            saveScreenshot(page, picture);
        }
    }
}

} // namespace kelvra

/*
 * Runs all tests while a QApplication lives, which widgets need, after isolating them.
 */
#include "tests/harness/Environment.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    kelvra::isolateTests();
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

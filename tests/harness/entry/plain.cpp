/*
 * Runs all tests without an application object, after isolating them.
 */
#include "tests/harness/Environment.h"

#include <gmock/gmock.h>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    kelvra::isolateTests();
    return RUN_ALL_TESTS();
}

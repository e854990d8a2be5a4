/*
 * Runs real programs to check captured output, exit status and a failed start.
 */
#include "platform/common/ChildProcess.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

TEST(ChildProcess, DrainsMoreOutputThanAPipeHolds) {
    // The child blocks on its 300,000 bytes of error output until they are read, so waiting for
    // its exit before reading would hang.
    const auto exit = ChildProcess::run({"sh", "-c", "head -c 300000 /dev/zero >&2; echo done; exit 3"});
    EXPECT_EQ(exit.status, 3);
    EXPECT_EQ(exit.output, "done\n");
    EXPECT_EQ(exit.errorOutput.size(), 300'000U);
}

TEST(ChildProcess, AMissingProgramThrows) {
    EXPECT_THROW(ChildProcess({"/nonexistent"}), std::system_error);
}

} // namespace
} // namespace kelvra

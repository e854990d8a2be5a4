/*
 * Ends the helper process with the test, then searches its log for sanitizer reports. Stopping
 * comes first, so that reports written on the way out count too.
 */
#include "tests/harness/helper/DetachedHelper.h"

#include "helper-protocol/HelperConstants.h"
#include "platform/simulated/SimulatedMac.h"
#include "tests/harness/Environment.h"

#include <gmock/gmock.h>

namespace kelvra {

DetachedHelper::DetachedHelper() : process_(SimulatedMac::sharedFolder(), HelperConstants::helperLabel) {}

DetachedHelper::~DetachedHelper() {
    process_.stop();
    EXPECT_EQ(pid(), std::nullopt);
    using testing::HasSubstr;
    // UndefinedBehaviorSanitizer words its findings as "runtime error", often without naming
    // itself.
    EXPECT_THAT(output(), testing::Not(testing::AnyOf(HasSubstr("Sanitizer"), HasSubstr("runtime error"))));
}

Path DetachedHelper::bundle() {
    return buildFolder() / "simulated/Kelvra.app";
}

std::string DetachedHelper::output() const {
    return readFile(process_.logFile()).value_or("");
}

} // namespace kelvra

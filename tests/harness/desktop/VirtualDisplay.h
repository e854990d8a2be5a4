#pragma once

#include "platform/common/ChildProcess.h"
#include "support/Subscription.h"
#include "tests/harness/TemporaryFolder.h"

namespace kelvra {

/// An X server without a screen, on which the programs that the test starts meanwhile show their windows. Throws when
/// it does not come up.
class VirtualDisplay final {
public:
    VirtualDisplay();
    ~VirtualDisplay();

private:
    TemporaryFolder folder_;
    ChildProcess server_;
    Subscription isDisplay_;
    Subscription isQtPlatform_;
};

} // namespace kelvra

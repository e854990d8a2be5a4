#pragma once

#include "platform/Clock.h"
#include "platform/CodeIdentity.h"
#include "platform/Log.h"
#include "platform/SMCService.h"
#include "platform/ServiceLink.h"

namespace kelvra {

/// All that the helper needs of the system, put together by an entry file.
struct HelperPlatform {
    const CodeIdentity& identity;
    ServiceListener& listener;
    SMCService& smc;
    Clock& clock;
    Log& log;
};

/// Demands the app's identifier and the helper's own team; a helper without a team accepts nobody.
[[nodiscard]] std::string makeClientRequirement(const CodeIdentity& identity);

/// Serves clients until SIGTERM, then lets none in any more, hands the fans back once, whether or not that succeeds,
/// and returns. The process must have no other thread yet, or the signal could end it there.
void runHelper(const HelperPlatform& platform);

} // namespace kelvra

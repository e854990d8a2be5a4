/*
 * Counts the requests for a restart and carries none out.
 */
#pragma once

#include "platform/Restarter.h"

namespace kelvra {

struct FakeRestarter final : Restarter {
    int requests = 0;

    void requestRestart() override { ++requests; }
};

} // namespace kelvra

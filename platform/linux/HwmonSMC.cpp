#include "platform/linux/HwmonSMC.h"

#include "platform/linux/HwmonKeyTable.h"

namespace kelvra {

SMCService::Opening HwmonSMC::open() {
    auto table = std::make_unique<HwmonKeyTable>(root_, clock_);
    if (!table->hasChips())
        return {};
    return {.client = std::make_unique<SMCDevice>(std::move(table), access_)};
}

} // namespace kelvra

#pragma once

#include "platform/simulated/mac/MacStore.h"
#include "support/FileDescriptor.h"
#include "support/Files.h"

#include <memory>

namespace kelvra {

/// A file mapped into every process that uses it, any of which may be killed at any moment. An update makes no system
/// call unless it has to wait. Each handler has a thread that sleeps until a change is announced.
class SharedMacStore final : public MacStore {
public:
    /// A file that is missing or holds no state gets the initial one. Throws `std::runtime_error`.
    SharedMacStore(const Path& file, const MacState& initial);

    MacState update(const std::function<void(MacState&)>& change) override;
    void announceChange() override;
    Subscription onChange(std::function<void()> handler) override;

private:
    struct Content;

    /// Stays open for its shared lock, which tells a newcomer that the content is in use.
    FileDescriptor file_;
    std::shared_ptr<Content> content_;
};

} // namespace kelvra

/*
 * Keeps the state in memory behind one mutex and the observers behind another, so handlers may
 * read or update the state while they are being notified.
 */
#include "platform/simulated/mac/MemoryMacStore.h"

namespace kelvra {

MacState MemoryMacStore::update(const std::function<void(MacState&)>& change) {
    const std::scoped_lock lock(stateMutex_);
    // The change works on a copy, so one that throws leaves the stored state as it was.
    MacState draft = state_;
    change(draft);
    return state_ = draft;
}

void MemoryMacStore::announceChange() {
    // Held while handlers run, so ending a subscription from another thread waits for them.
    const std::scoped_lock lock(observersMutex_);
    observers_.notify();
}

Subscription MemoryMacStore::onChange(std::function<void()> handler) {
    const std::scoped_lock lock(observersMutex_);
    return Subscription([this, entry = std::make_shared<Subscription>(observers_.add(std::move(handler)))] {
        const std::scoped_lock lock(observersMutex_);
        entry->cancel();
    });
}

} // namespace kelvra

/*
 * Reads and writes the remembered view choices as texts in the defaults. Nothing is cached: each
 * getter goes through `stored`, and each setter goes through `store` and emits its signal only if
 * the value changed.
 */
#include "Kelvra/views/components/ViewState.h"

#include "platform/Defaults.h"

namespace kelvra {
namespace {

constexpr const char* destinationKey = "destination";
constexpr const char* detailRangeKey = "detailRange";

template <class Enum>
Enum stored(const Defaults& defaults, const char* key) {
    // A missing entry and a text that matches no case both end at the first case.
    return fromRawValue<Enum>(defaults.get<std::string>(key).value_or("")).value_or(allCases<Enum>.front());
}

/// Whether that was a change.
template <class Enum>
bool store(Defaults& defaults, const char* key, Enum value) {
    // Compares with what the getter would return. Choosing the first case while the stored text is
    // unreadable is therefore no change: nothing is written or announced.
    if (value == stored<Enum>(defaults, key))
        return false;
    defaults.set(key, std::string(rawValue(value)));
    return true;
}

} // namespace

Destination ViewState::destination() const {
    return stored<Destination>(defaults_, destinationKey);
}

void ViewState::setDestination(Destination destination) {
    // The value is written before the signal, so a slot that calls `destination` reads the new
    // one.
    if (store(defaults_, destinationKey, destination))
        Q_EMIT destinationChanged();
}

HistoryRange ViewState::detailRange() const {
    return stored<HistoryRange>(defaults_, detailRangeKey);
}

void ViewState::setDetailRange(HistoryRange range) {
    if (store(defaults_, detailRangeKey, range))
        Q_EMIT detailRangeChanged();
}

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/layout/Rows.h"
#include "Kelvra/views/components/layout/Stack.h"

#include <functional>

namespace kelvra {

class AppModel;

/// Every recorded hot moment, newest first, over a button that asks for them to be cleared.
class HotMomentsList final : public Stack {
public:
    static constexpr int idealWidth = 460;

    HotMomentsList(const AppModel& model, std::function<void()> onClear);

private:
    class Entry;

    void refresh();

    const AppModel& model_;
    Rows<Entry> entries_;
};

} // namespace kelvra

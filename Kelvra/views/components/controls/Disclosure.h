#pragma once

#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

/// A title that shows and hides the content 8 below it. It starts collapsed.
class Disclosure final : public Stack {
public:
    Disclosure(const QString& title, QWidget* content);
};

} // namespace kelvra

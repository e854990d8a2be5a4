#pragma once

#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

/// A section's heading, with a subtitle if one is given.
class SectionTitle final : public Stack {
public:
    explicit SectionTitle(const QString& title, const QString& subtitle = {}) : Stack(Qt::Vertical, 2) {
        expanding(this)->add(new Label(title, fonts::title3.semibold()));
        if (!subtitle.isEmpty())
            add(paragraph(subtitle, fonts::callout, ColorRole::secondary));
    }
};

} // namespace kelvra

/*
 * Stacks the bar and a divider in the constructor, and setBody later appends the body below them.
 */
#include "Kelvra/views/components/layout/Page.h"

#include "Kelvra/views/components/controls/Divider.h"
#include "Kelvra/views/components/controls/Label.h"

namespace kelvra {

Page::Page(const QString& title)
    : Stack(Qt::Vertical, 0), subtitle_(new Label({}, fonts::callout, ColorRole::secondary)),
      bar_(row(
          8, {row(8, {new Label(title, fonts::title3.semibold()), subtitle_})->aligned(Qt::AlignBaseline), spacer()})) {
    setAccessibleName(title);
    bar_->padded({24, 0, 24, 0})->setFixedHeight(barHeight);
    add(bar_);
    add(new Divider);
}

void Page::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
}

void Page::addTool(QWidget* tool) {
    // The bar already ends in a spacer, so tools gather at its end in the order they are added.
    bar_->add(tool);
}

void Page::setBody(QWidget* body) {
    // Expanding in height too lets the column give the body what the bar and divider leave.
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    add(body);
}

} // namespace kelvra

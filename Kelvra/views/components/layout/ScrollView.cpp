/*
 * Wraps content in a transparent scroll area whose height is whatever it is given or, after
 * fittingUpTo, the content's own up to a limit.
 */
#include "Kelvra/views/components/layout/ScrollView.h"

#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/layout/Stack.h"

#include <QEvent>

namespace kelvra {

ScrollView::ScrollView(QWidget* content) {
    installAccessibleElements();
    setFrameShape(NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setFocusPolicy(Qt::ClickFocus);
    setWidget(content);
    // setWidget turns on the content's background fill, so this has to come after it.
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

ScrollView* ScrollView::fittingUpTo(int maximumHeight) {
    fitsContent_ = true;
    setMaximumHeight(maximumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return this;
}

int ScrollView::heightForWidth(int width) const {
    return widget()->hasHeightForWidth() ? widget()->heightForWidth(width) : widget()->sizeHint().height();
}

QSize ScrollView::minimumSizeHint() const {
    return {0, 0};
}

bool ScrollView::viewportEvent(QEvent* event) {
    // A layout request here means that the content's wishes changed, so the layout above must ask
    // for the height again.
    if (fitsContent_ && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}

ScrollView* scrollingPage(QWidget* content, int maximumWidth) {
    // The padding counts towards the maximum: at 1100 the content gets at most 1100 - 2 * 24 =
    // 1052.
    Stack* const page = expanding(column(0, {expanding(content)}))->padded(24);
    page->setMaximumWidth(maximumWidth);
    return new ScrollView(column(0, {page})->aligned(Qt::AlignHCenter));
}

} // namespace kelvra

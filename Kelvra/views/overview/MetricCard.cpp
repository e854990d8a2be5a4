/*
 * Gives metric cards their common frame and their click. A subclass passes the target to the
 * constructor, calls layOut with its own header and value, and from then on updates the course and
 * the subtitle.
 */
#include "Kelvra/views/overview/MetricCard.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Sparkline.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/layout/Card.h"
#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

MetricCard::MetricCard(const DetailTarget& target, const ShowDetailAction& showDetail) {
    setToolTip(localized("Show history"));
    // Target and action are copied into the handler, so the caller's references need not outlive
    // the constructor.
    connect(this, &QAbstractButton::clicked, this, [target, showDetail] { showDetail(target); });
}

// Creates the sparkline and the subtitle. Both pointers are null until then, so setCourse and
// setSubtitle must come later.
void MetricCard::layOut(QWidget* header, Label* value, double minimumSpan) {
    // With a badge or without, so that the values of neighbouring cards line up.
    header->setFixedHeight(18);
    sparkline_ = new Sparkline(minimumSpan);
    subtitle_ = new Label({}, fonts::caption, ColorRole::secondary);
    setContent(*this, new Card(column(12, {header, expanding(value), sparkline_, expanding(subtitle_)})));
}

void MetricCard::setCourse(std::span<const double> history, ColorRole tint) {
    sparkline_->setValues(history, tint);
}

void MetricCard::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
}

} // namespace kelvra

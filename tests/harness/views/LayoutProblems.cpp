/*
 * Looks through the visible widgets below a window, once pending events are done, and writes a
 * line for each check that one fails. The window itself is not checked, so the helpers can rely on
 * a parent being there.
 */
#include "tests/harness/views/LayoutProblems.h"

#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/controls/Symbol.h"
#include "Kelvra/views/components/theme/Symbols.h"
#include "tests/harness/views/WindowDriver.h"

#include <QAbstractScrollArea>
#include <QLayout>

#include <fmt/format.h>

namespace kelvra {
namespace {

std::string described(QWidget& widget) {
    const QWidgetList inside = widget.findChildren<QWidget*>();
    QString name = spokenName(widget);
    // A widget without a name borrows the first one found inside it, so that an anonymous
    // container can still be recognized.
    for (qsizetype index = 0; name.isEmpty() && index < inside.size(); ++index)
        name = spokenName(*inside[index]);
    return fmt::format("{} \"{}\" ({}, {}, {}×{})", widget.metaObject()->className(), name.toStdString(), widget.x(),
                       widget.y(), widget.width(), widget.height());
}

bool sticksOut(const QWidget& widget) {
    const QWidget& parent = *widget.parentWidget();
    const auto* const area = qobject_cast<const QAbstractScrollArea*>(parent.parentWidget());
    // Scrolled content may be longer than its viewport, but not wider: in a viewport of 740×660,
    // 740×1500 is fine and 750×600 is not.
    if (area && area->viewport() == &parent)
        return widget.width() > parent.width();
    return !parent.rect().contains(widget.geometry());
}

bool isSqueezed(const QWidget& widget) {
    // A label's height depends on its width, so it is measured at the width it actually got.
    if (qobject_cast<const Label*>(&widget))
        return widget.height() < widget.heightForWidth(widget.width());
    // A maximum below the hint wins: a hint of 80 with a maximum of 60 needs only 60. Widgets with
    // a layout are left out, as their children are checked one by one.
    const QSize needed = widget.minimumSizeHint().boundedTo(widget.maximumSize());
    return !widget.layout() && (widget.width() < needed.width() || widget.height() < needed.height());
}

const QWidget* overlapped(const QWidget& widget) {
    const QLayout* const layout = widget.parentWidget()->layout();
    // Looks only at earlier items, so an overlapping pair is reported once, for the later one. A
    // widget outside the layout has index -1 and skips the loop.
    for (int index = 0; layout && index < layout->indexOf(&widget); ++index) {
        const QWidget* const other = layout->itemAt(index)->widget();
        if (other && other->isVisible() && other->geometry().intersects(widget.geometry()))
            return other;
    }
    return nullptr;
}

} // namespace

std::vector<std::string> layoutProblems(QWidget& window, Elision elision) {
    flushEvents();
    std::vector<std::string> problems;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // Separate windows have no place inside their parent, and the others named here are Qt's
        // own inner parts.
        if (!widget->isVisible() || widget->isWindow() || widget->inherits("QFocusFrame") ||
            widget->objectName().startsWith("qt_") || widget->inherits("QScrollBar") ||
            widget->inherits("QLineEditIconButton"))
            continue;
        const auto report = [&](bool isFaulty, const char* problem) {
            if (isFaulty)
                problems.push_back(described(*widget) + ' ' + problem);
        };
        const auto* const label = qobject_cast<const Label*>(widget);
        const auto* const symbol = dynamic_cast<const Symbol*>(widget);
        // A widget of no size shows nothing that could stick out.
        report(!widget->size().isEmpty() && sticksOut(*widget), "sticks out of its parent");
        report(isSqueezed(*widget), "has less room than it needs");
        report(overlapped(*widget) != nullptr, "overlaps a neighbour");
        report(label && elision == Elision::forbidden && label->isElided(), "is elided");
        report(symbol && !symbol->name().isEmpty() && !hasSymbol(symbol->name()), "names no known symbol");
    }
    return problems;
}

} // namespace kelvra

/*
 * Paints the toolkit's own widgets in the theme's colours and leaves to Fusion whatever the
 * overrides do not pick out. Qt asks for sizes and hints first, then for rectangles and drawing,
 * so the constants below are shared between measuring and painting and have to stay in step.
 * Colours are looked up during each paint, so a change of theme needs no state here. The style
 * also watches top-level windows and settles their layouts before each requested repaint.
 */
#include "Kelvra/views/components/theme/Style.h"

#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QStyleOption>
#include <QVariantAnimation>

namespace kelvra {
namespace {

// Serves as the bar's extent and also as the thumb's corner radius. Being more than half of the
// thumb's thickness, it gives a capsule.
constexpr int scrollBarWidth = 11;
// The column for check marks. `sizeFromContents` reserves it and `drawMenuItem` shifts the text by
// it, so changing only one of them would clip or misalign labels.
constexpr int menuIndent = 22;
// Used by the window mask and by the border, which must follow the same curve.
constexpr int menuRadius = 9;

// Hides the ampersand that marks a mnemonic, so "&Open" reads "Open". Push buttons use it too.
void drawMenuText(QPainter& painter, const QRect& rect, const QString& text, const QColor& color, int alignment) {
    painter.setPen(color);
    painter.drawText(rect, alignment | Qt::AlignVCenter | Qt::TextHideMnemonic | Qt::TextSingleLine, text);
}

void drawMenuItem(QPainter& painter, const QStyleOptionMenuItem& item) {
    const QRect rect = item.rect;
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        // The item is 11 high, so the centre row leaves 5 pixels above and 5 below the line.
        painter.fillRect(rect.left() + 9, rect.center().y(), rect.width() - 18, 1, themeColor(ColorRole::separator));
        return;
    }
    const bool isEnabled = item.state.testFlag(QStyle::State_Enabled);
    const bool isSelected = isEnabled && item.state.testFlag(QStyle::State_Selected);
    // Selection overrides the role, whereas a disabled item keeps its role and only fades. The two
    // never meet, because `isSelected` requires an enabled item.
    const auto ink = [&](ColorRole role) {
        return themeColor(isSelected ? ColorRole::onAccent : role, isEnabled ? 1 : disabledOpacity);
    };
    if (isSelected)
        fillRounded(painter, rect, 5, themeColor(ColorRole::accent));
    if (item.checked)
        drawSymbol(painter, QRect(rect.left() + 2, rect.top(), menuIndent - 2, rect.height()), "checkmark", 13,
                   ink(ColorRole::primary));
    // QRectF gives the true middle. For a height of 24 from 0 that is 12, where QRect would round
    // down to 11.
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        drawChevron(painter, QPointF(rect.right() - 10, QRectF(rect).center().y()), 0, ink(ColorRole::primary));
    // The indent depends on the whole menu, not on this item, so that unchecked and uncheckable
    // items line up with checked ones.
    const QRect inside = rect.adjusted(item.menuHasCheckableItems ? menuIndent : 10, 0, -10, 0);
    // Qt separates label and shortcut by a tab: "Copy\tCtrl+C" puts "Copy" at the left and
    // "Ctrl+C" at the right of the same rectangle. Without a tab the second section is empty.
    drawMenuText(painter, inside, item.text.section('\t', 0, 0), ink(ColorRole::primary), Qt::AlignLeft);
    drawMenuText(painter, inside, item.text.section('\t', 1), ink(ColorRole::tertiary), Qt::AlignRight);
}

void drawPushButton(QPainter& painter, const QStyleOptionButton& button) {
    const bool isDefault = button.features.testFlag(QStyleOptionButton::DefaultButton);
    painter.save();
    // Fades face and label together, so the colours below need no opacity for the disabled state.
    // The surrounding save and restore keep it from leaking into whatever is painted next.
    painter.setOpacity(button.state.testFlag(QStyle::State_Enabled) ? 1 : disabledOpacity);
    drawBezel(painter, button.rect, isDefault ? ColorRole::accent : ColorRole::control,
              button.state.testFlag(QStyle::State_Sunken));
    // The ring shows only when focus moved by keyboard, so a mouse click does not leave one
    // behind.
    if (button.state.testFlag(QStyle::State_HasFocus) && button.state.testFlag(QStyle::State_KeyboardFocusChange))
        strokeRounded(painter, button.rect, controlRadius + 1, themeColor(ColorRole::accent, 0.5), 2);
    drawMenuText(painter, button.rect, button.text, themeColor(isDefault ? ColorRole::onAccent : ColorRole::primary),
                 Qt::AlignHCenter);
    painter.restore();
}

/// From 0 to 1, over and over. Each sweep is started by a paint, so a bar that nobody sees costs nothing.
double sweepOf(QWidget& bar) {
    // The animation is a child of the bar, so later paints find it again and it is deleted along
    // with the bar.
    auto* sweep = bar.findChild<QVariantAnimation*>();
    if (!sweep) {
        sweep = new QVariantAnimation(&bar);
        sweep->setStartValue(0.0);
        sweep->setEndValue(1.0);
        sweep->setDuration(1400);
        QObject::connect(sweep, &QVariantAnimation::valueChanged, &bar, [&bar] { bar.update(); });
    }
    // Starting a running animation does nothing. After a finished sweep it begins again at 0, and
    // since each new value asks for a paint, the cycle goes on for as long as paints arrive.
    sweep->start();
    return sweep->currentValue().toDouble();
}

void drawProgressBar(QPainter& painter, const QStyleOptionProgressBar& bar) {
    const QRectF track(bar.rect.left(), bar.rect.center().y() - 2, bar.rect.width(), 6);
    const auto fill = [&](double from, double to, const QColor& color) {
        // Moves both edges inwards by fractions of the width. From 0.25 to 0.75 on a track 200
        // wide, the left edge moves by 50 and the right by -50, leaving the middle 100. The
        // intersection then cuts off whatever lies beyond the track.
        const QRectF part = track.adjusted(from * track.width(), 0, (to - 1) * track.width(), 0);
        fillRounded(painter, part & track, track.height(), color);
    };
    fill(0, 1, themeColor(ColorRole::quaternary));
    if (bar.maximum > bar.minimum) {
        // The factor 1.0 makes this a floating-point division; 50 in a range of 0 to 200 fills
        // 0.25 of the track.
        fill(0, 1.0 * (bar.progress - bar.minimum) / (bar.maximum - bar.minimum), themeColor(ColorRole::accent));
    } else if (auto* const widget = qobject_cast<QWidget*>(bar.styleObject); widget && !reducesMotion()) {
        constexpr double length = 0.3;
        // The end runs to 1.3, so the piece slides in from the left and fully out at the right.
        // Halfway it covers 0.35 to 0.65. At both extremes it lies just outside the track, which
        // hides the jump back to the start.
        const double end = sweepOf(*widget) * (1 + length);
        fill(end - length, end, themeColor(ColorRole::accent));
    } else {
        // A busy bar that may not move, or has no widget to drive an animation, is tinted evenly
        // over its whole length.
        fill(0, 1, themeColor(ColorRole::accent, 0.35));
    }
}

// Both hit testing and painting take the thumb from here, so the part that is seen is the part
// that can be grabbed. Rectangles count from 0, not from the corner of `bar.rect`.
QRect scrollBarRect(const QStyleOptionSlider& bar, QStyle::SubControl part) {
    const bool isVertical = bar.orientation == Qt::Vertical;
    const int length = isVertical ? bar.rect.height() : bar.rect.width();
    // The length of the whole content. The sum is made in 64 bits because extreme ranges would
    // overflow an int, and is at least 1 because it becomes a divisor.
    const qint64 total = std::max<qint64>(1, qint64{bar.maximum} - bar.minimum + bar.pageStep);
    // The thumb's share equals the visible share: with a length of 300, a range of 0 to 900 and a
    // page of 300, it is 300 * 300 / 1200 = 75. It never shrinks below 28 unless the bar itself is
    // shorter.
    const int thumb = std::min(length, std::max(28, static_cast<int>(qint64{length} * bar.pageStep / total)));
    // The thumb travels over what it leaves free, here 225, so at the maximum its end meets the
    // end of the bar. Position 300 of 900 starts it at 75.
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - thumb);
    const auto span = [&](int from, int to) {
        return isVertical ? QRect(0, from, bar.rect.width(), to - from) : QRect(from, 0, to - from, bar.rect.height());
    };
    // The arrow buttons fall to the default and get an empty rectangle, which leaves the full
    // length to the groove.
    switch (part) {
    case QStyle::SC_ScrollBarGroove: return span(0, length);
    case QStyle::SC_ScrollBarSubPage: return span(0, start);
    case QStyle::SC_ScrollBarSlider: return span(start, start + thumb);
    case QStyle::SC_ScrollBarAddPage: return span(start + thumb, length);
    default: return {};
    }
}

// The pixmaps hold twice the logical size, and their colours are those of the theme at the time of
// the call. The second one replaces the first on a highlighted row, where the role's own colour
// could vanish against the accent.
QIcon symbolIcon(const char* name, int side, ColorRole role) {
    QIcon icon = symbolPixmap(name, side, themeColor(role), 2);
    icon.addPixmap(symbolPixmap(name, side, themeColor(ColorRole::onAccent), 2), QIcon::Selected);
    return icon;
}

} // namespace

// Without a named base, QProxyStyle would wrap the desktop's native style, and everything that
// falls through would differ between desktops.
Style::Style() : QProxyStyle("Fusion") {}

void Style::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    // A desktop's own theme hands these classes fonts of their own.
    if (widget->inherits("QMenu") || widget->inherits("QMessageBox"))
        widget->setFont(fonts::body);
    // Update requests go to top-level windows, so child widgets need no filter. Installing the
    // same filter again does not double it.
    if (widget->isWindow())
        widget->installEventFilter(this);
}

// The layouts have to settle before the event travels on, since its delivery repaints the window.
// The event itself is not consumed.
bool Style::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::UpdateRequest)
        finishLayouts();
    return QProxyStyle::eventFilter(watched, event);
}

int Style::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    const bool isInDialog = widget && widget->window()->inherits("QDialog");
    // Only the dialog's own layout gets the wide margin; layouts on widgets inside it would
    // otherwise add 20 at each level. The range test relies on the four margin metrics being
    // consecutive. A null widget never gets here, as `isInDialog` is then false.
    if (isInDialog && widget->isWindow() && metric >= PM_LayoutLeftMargin && metric <= PM_LayoutBottomMargin)
        return 20;
    if (isInDialog && (metric == PM_LayoutHorizontalSpacing || metric == PM_LayoutVerticalSpacing))
        return 10;
    switch (metric) {
    case PM_ScrollBarExtent:
    // An overlap equal to the extent makes a scroll area lay the bar over its content instead of
    // giving up room for it. This works together with the transient hint in `styleHint`.
    case PM_ScrollView_ScrollBarOverlap: return scrollBarWidth;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_ToolTipLabelFrameWidth: return 4;
    case PM_MenuPanelWidth: return 1;
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin: return 3;
    case PM_MessageBoxIconSize: return 36;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int Style::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                     QStyleHintReturn* result) const {
    // A menu applies the region to its window when the answer is not 0. Without a suitable result
    // object or option, the question goes on to the base style.
    if (auto* const mask = qstyleoption_cast<QStyleHintReturnMask*>(result); mask && option && hint == SH_Menu_Mask) {
        mask->region = roundedRegion(option->rect, menuRadius);
        return 1;
    }
    switch (hint) {
    case SH_ScrollBar_Transient:
    case SH_FocusFrame_AboveWidget: return 1;
    case SH_FocusFrame_Mask:
    case SH_ScrollBar_ContextMenu:
    case SH_UnderlineShortcut:
    case SH_EtchDisabledText:
    case SH_DialogButtonBox_ButtonsHaveIcons: return 0;
    case SH_DialogButtonLayout: return QDialogButtonBox::MacLayout;
    default: return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

QSize Style::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                              const QWidget* widget) const {
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option); item && type == CT_MenuItem) {
        // Label and shortcut are drawn from opposite ends of one rectangle, so this gap is all
        // that keeps them apart in the widest item.
        const int shortcutGap = item->text.contains('\t') ? 24 : 0;
        return {size.width() + menuIndent + 20 + shortcutGap,
                item->menuItemType == QStyleOptionMenuItem::Separator ? 11 : controlHeight};
    }
    switch (type) {
    // A text 40 wide would give 64 and is raised to 72; one 60 wide gives 84.
    case CT_PushButton: return {std::max(size.width() + 24, 72), controlHeight};
    case CT_ProgressBar: return {size.width(), fonts::body.lineHeight()};
    case CT_LineEdit:
    // Fusion knows the room needed for frame and arrow, so its width stands and only the height is
    // made uniform.
    case CT_ComboBox: return {QProxyStyle::sizeFromContents(type, option, size, widget).width(), controlHeight};
    default: return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
}

QRect Style::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                            const QWidget* widget) const {
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option); bar && control == CC_ScrollBar)
        return scrollBarRect(*bar, part);
    return QProxyStyle::subControlRect(control, option, part, widget);
}

QIcon Style::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    switch (icon) {
    case SP_MessageBoxWarning:
    // Matches `PM_MessageBoxIconSize`, so a message box need not scale the symbol.
    case SP_MessageBoxCritical: return symbolIcon("exclamationmark.triangle.fill", 36, ColorRole::orange);
    case SP_MessageBoxInformation:
    case SP_MessageBoxQuestion: return applicationIcon();
    case SP_ArrowBack: return symbolIcon("arrow.left", 16, ColorRole::secondary);
    case SP_ArrowForward: return symbolIcon("arrow.right", 16, ColorRole::secondary);
    case SP_FileDialogToParent: return symbolIcon("arrow.up", 16, ColorRole::secondary);
    case SP_FileDialogNewFolder: return symbolIcon("folder.badge.plus", 16, ColorRole::secondary);
    case SP_FileDialogListView: return symbolIcon("square.grid.2x2", 16, ColorRole::secondary);
    case SP_FileDialogDetailedView: return symbolIcon("list.bullet", 16, ColorRole::secondary);
    case SP_ComputerIcon: return symbolIcon("laptopcomputer", 16, ColorRole::accent);
    case SP_DirHomeIcon:
    case SP_DirIcon: return symbolIcon("folder.fill", 16, ColorRole::accent);
    case SP_FileIcon: return symbolIcon("doc.text", 16, ColorRole::secondary);
    case SP_LineEditClearButton: return symbolIcon("xmark.circle.fill", 12, ColorRole::tertiary);
    default: return QProxyStyle::standardIcon(icon, option, widget);
    }
}

void Style::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
    switch (element) {
    case PE_PanelMenu:
    case PE_PanelTipLabel:
        // The fill is square even for a menu, whose corners are cut off by the mask from
        // `styleHint`.
        painter->fillRect(option->rect, themeColor(ColorRole::menu));
        strokeRounded(*painter, option->rect, element == PE_PanelMenu ? menuRadius : 0,
                      themeColor(ColorRole::primary, 0.2), 1);
        break;
    case PE_PanelButtonTool:
        fillRounded(*painter, option->rect, controlRadius, themeColor(ColorRole::quaternary));
        break;
    // The border came with `PE_PanelMenu`, so a second one is suppressed.
    case PE_FrameMenu: break;
    case PE_Frame: strokeRounded(*painter, option->rect, 0, themeColor(ColorRole::separator), 1); break;
    case PE_PanelLineEdit:
        // A line edit without a frame reports a width of 0 and stays bare, to blend into whatever
        // holds it.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0) {
            fillRounded(*painter, option->rect, controlRadius, themeColor(ColorRole::quaternary, 0.7));
            if (option->state.testFlag(State_HasFocus))
                strokeRounded(*painter, option->rect, controlRadius, themeColor(ColorRole::accent, 0.6), 2);
        }
        break;
    default: QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void Style::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget) const {
    // Each cast gives null for an option of another type, and the element then falls through to
    // Fusion. A splitter is the exception: it matches no branch and is left unpainted.
    const auto* const item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const auto* const button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const auto* const progress = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    if (element == CE_MenuItem && item)
        drawMenuItem(*painter, *item);
    else if (element == CE_HeaderSection)
        painter->fillRect(option->rect, themeColor(ColorRole::card));
    else if (element == CE_PushButton && button)
        drawPushButton(*painter, *button);
    else if (element == CE_ProgressBar && progress)
        drawProgressBar(*painter, *progress);
    else if (element != CE_Splitter)
        QProxyStyle::drawControl(element, option, painter, widget);
}

void Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const {
    const auto* const bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control == CC_ScrollBar && bar) {
        const bool isActive = bar->state.testAnyFlags(State_MouseOver | State_Sunken);
        // The thumb is 11 - 2 * 3 = 5 thick at rest and 7 under the mouse or while pressed. No
        // groove is painted, so the content shows through around it.
        const int inset = isActive ? 2 : 3;
        fillRounded(*painter, scrollBarRect(*bar, SC_ScrollBarSlider).adjusted(inset, inset, -inset, -inset),
                    scrollBarWidth, themeColor(ColorRole::primary, isActive ? 0.5 : 0.28));
    } else if (control == CC_ComboBox) {
        // Covers only the face, the focus ring and the arrow; Qt draws the chosen text as a
        // separate control element.
        drawBezel(*painter, option->rect);
        if (option->state.testFlag(State_HasFocus))
            strokeRounded(*painter, option->rect, controlRadius + 1, themeColor(ColorRole::accent, 0.5), 2);
        drawChevron(*painter, QPointF(option->rect.right() - 11, QRectF(option->rect).center().y()), 90,
                    themeColor(ColorRole::secondary));
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

void finishLayouts() {
    // A change climbs one level with each turn, and a turn with nothing to do costs next to nothing.
    constexpr int deepestNesting = 24;
    // A null receiver means every object of this thread, not just one window. Naming the event
    // type leaves other posted events, paint requests among them, in the queue. Changes nested
    // deeper than the limit wait for the event loop.
    for (int turn = 0; turn < deepestNesting; ++turn)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace kelvra

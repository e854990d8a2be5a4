/*
 * Draws a sensor's name, key, sparkline and temperature by hand, and acts as a button for its
 * history. `setReading` condenses a reading into the content and asks for a repaint. `places`
 * works out the rectangles from that content for both the painting and the tooltips, so that what
 * is seen and what is pointed at agree. While the context menu is open, `menu_` is set and the row
 * is outlined.
 */
#include "Kelvra/views/sensors/SensorRow.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/LevelSymbol.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/SensorCommands.h"
#include "Kelvra/views/components/Sparkline.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/components/theme/Symbols.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QToolTip>

namespace kelvra {
namespace {

constexpr int cornerRadius = 10;
constexpr int spacing = 12;
constexpr int markGap = 4;
constexpr int lineGap = 2;
constexpr int temperatureWidth = 56;
constexpr QSize sparklineSize(96, 22);
constexpr double minimumSpanCelsius = 6;

constexpr Font nameFont = fonts::body;
constexpr Font keyFont = fonts::caption.monospaced();
constexpr Font temperatureFont = fonts::body.medium().tabular();
constexpr int pinSide = fonts::caption.symbolSide();
constexpr int symbolSide = fonts::body.size + 1;

} // namespace

SensorRow::SensorRow(AppModel& model, ShowDetailAction showDetail, QWidget* parent)
    : Pressable(nullptr, cornerRadius, Feedback::plain), model_(model), showDetail_(std::move(showDetail)) {
    setParent(parent);
    setAttribute(Qt::WA_Hover);
    setAccessibleDescription(localized("Shows its history"));
    // The sensor is looked up at the click, since the row has none until `setReading` gives it
    // one.
    connect(this, &SensorRow::clicked, this, [this] { showDetail_(SensorTarget{sensor_.id}); });
}

// Needs a parent, since the row's geometry is held against the parent's visible part, both in the
// parent's coordinates. A row that is scrolled out of sight saves its repaint, and is painted with
// the stored content when it comes into view.
void SensorRow::setReading(const SensorReading& reading) {
    if (sensor_ != reading.sensor) {
        sensor_ = reading.sensor;
        // This is also the text that `places` measures and `paintEvent` draws, so it must follow
        // the sensor.
        setAccessibleName(verbatim(sensor_.name));
    }
    content_ = SensorRowContent::of(reading, model_.preferences());
    setAccessibleValue(*this, content_.accessibilityValue());
    // The sparkline moves on even while the temperature stays.
    if (geometry().intersects(parentWidget()->visibleRegion().boundingRect()))
        update();
}

SensorRow::Places SensorRow::places() const {
    Places at;
    // The icon's room is always kept, so that the sparklines stay in one column as sensors turn hot; a value wider than
    // its column, such as "No reading", takes that room while there is no icon to show.
    const int textSpan = textWidth(content_.temperature, temperatureFont);
    const int iconRoom = content_.level >= TemperatureLevel::hot ? 0 : symbolSide;
    // With a symbol 14 wide, a value of 80 makes the column 80 - 14 = 66 while there is no icon,
    // and so starts just where the icon's place does, since 66 + 14 = 80. Once the sensor is hot,
    // the column takes the full 80 and the icon lies to the left of it.
    const int columnWidth = std::max(temperatureWidth, textSpan - iconRoom);
    const int valueWidth = std::max(columnWidth, textSpan);
    at.temperature = {width() - padding - valueWidth, 0, valueWidth, height()};
    at.levelIcon = {width() - padding - columnWidth - symbolSide, 0, symbolSide, height()};
    at.sparkline = {
        QPoint(at.levelIcon.left() - spacing - sparklineSize.width(), (height() - sparklineSize.height()) / 2),
        sparklineSize};

    const int room = at.sparkline.left() - spacing - padding;
    const int marks = (content_.isPinned ? markGap + pinSide : 0) + (content_.isInMenuBar ? markGap + symbolSide : 0);
    const int top = (height() - nameFont.lineHeight() - lineGap - keyFont.lineHeight()) / 2;
    // The marks keep their room and a long name gives way. With a room of 200, a pin of 12 and a
    // menu bar symbol of 14, the marks take 16 + 18 = 34, which leaves the name at most 166.
    at.name = {padding, top, std::min(textWidth(accessibleName(), nameFont), room - marks), nameFont.lineHeight()};
    at.key = {padding, top + nameFont.lineHeight() + lineGap, room, keyFont.lineHeight()};

    const int marksEnd = padding + at.name.width() + marks;
    if (content_.isPinned)
        at.pinMark = {padding + at.name.width() + markGap, top, pinSide, nameFont.lineHeight()};
    // Measured back from the end of the marks, so it is right with or without a pin before it.
    if (content_.isInMenuBar)
        at.menuBarMark = {marksEnd - symbolSide, top, symbolSide, nameFont.lineHeight()};
    return at;
}

void SensorRow::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    if (menu_)
        strokeRounded(painter, rect(), cornerRadius, themeColor(ColorRole::accent), 2);
    else if (underMouse())
        fillRounded(painter, rect(), cornerRadius, themeColor(ColorRole::quaternary, isDown() ? 1 : 0.5));

    const Places at = places();
    painter.setFont(nameFont);
    drawText(painter, at.name, accessibleName(), themeColor(ColorRole::primary));
    if (content_.isPinned)
        drawSymbol(painter, at.pinMark, "pin.fill", pinSide, themeColor(ColorRole::secondary));
    if (content_.isInMenuBar)
        drawSymbol(painter, at.menuBarMark, "menubar.rectangle", symbolSide, themeColor(ColorRole::secondary));
    painter.setFont(keyFont);
    drawText(painter, at.key, verbatim(sensor_.rawKey), themeColor(ColorRole::tertiary));

    Sparkline::draw(painter, at.sparkline, Sparkline::downsample(model_.liveHistory().values(sensor_.id)),
                    minimumSpanCelsius, color(content_.level));
    if (content_.level >= TemperatureLevel::hot)
        drawSymbol(painter, at.levelIcon, symbolName(content_.level), symbolSide, themeColor(ColorRole::red));
    painter.setFont(temperatureFont);
    drawText(painter, at.temperature, content_.temperature, themeColor(redWhenHot(content_.level, ColorRole::primary)),
             Qt::AlignRight);
}

QString SensorRow::toolTipAt(QPoint position) const {
    const Places at = places();
    // An empty rectangle contains no point, so a mark that is not shown needs no check of its own.
    if (at.pinMark.contains(position))
        return localized("Pinned to the sidebar");
    return at.menuBarMark.contains(position) ? localized("Shown in the menu bar") : localized("Click for history");
}

bool SensorRow::event(QEvent* event) {
    // Answered here because the text depends on the spot within the row, where `setToolTip` would
    // give one text for all of it.
    if (event->type() != QEvent::ToolTip)
        return Pressable::event(event);
    const auto* const help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), toolTipAt(help->pos()), this);
    return true;
}

void SensorRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        click();
    else if (event->keyCombination() == (Qt::SHIFT | Qt::Key_F10))
        openMenu(mapToGlobal(rect().center()));
    else if (event->key() == Qt::Key_Space)
        Pressable::keyPressEvent(event);
    else
        event->ignore(); // The arrow keys are the list's.
}

void SensorRow::contextMenuEvent(QContextMenuEvent* event) {
    openMenu(event->globalPos());
}

void SensorRow::openMenu(QPoint globalPosition) {
    Preferences& preferences = model_.preferences();
    menu_ = new QMenu(this);
    // The menu deletes itself when it closes, and the `QPointer` then turns null by itself.
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    menu_->addAction(localized("Show History"), this, &SensorRow::click);
    menu_->addAction(togglePinTitle(preferences, sensor_.id), this,
                     [this] { model_.preferences().togglePin(sensor_.id); });
    menu_->addSeparator();
    addSensorUses(*menu_, preferences, sensor_.id);
    menu_->addSeparator();
    menu_->addAction(localized("Copy Key"), this,
                     [this] { QGuiApplication::clipboard()->setText(verbatim(sensor_.rawKey)); });
    // Queued, so that `menuClosed` runs when the menu is gone and `menu_` is null, and its repaint
    // leaves out the outline.
    connect(menu_, &QObject::destroyed, this, &SensorRow::menuClosed, Qt::QueuedConnection);
    // Returns at once, so new readings can reach the row while the menu is open.
    menu_->popup(globalPosition);
    update();
}

void SensorRow::menuClosed() {
    // The menu took the pointer, so the row was never told that it left while an item over another row was chosen.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        setAttribute(Qt::WA_UnderMouse, false);
    update();
}

} // namespace kelvra

/*
 * Builds the panel's widgets once and then only updates them. Signals from the model, its
 * preferences and its helper all lead to one refresh, which reads the whole state anew and shows
 * or hides entire sections. User actions go the other way, into the model or preferences, or close
 * the panel and open something else. The window's size follows its content, and each resize places
 * it beside the tray item again.
 */
#include "Kelvra/views/menu-bar/MenuBarPanel.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/services/LevelSymbol.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/AppActivityRow.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/RPMText.h"
#include "Kelvra/views/components/TemperatureText.h"
#include "Kelvra/views/components/WhileVisible.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Divider.h"
#include "Kelvra/views/components/controls/PopUp.h"
#include "Kelvra/views/components/controls/SegmentedControl.h"
#include "Kelvra/views/components/controls/SymbolLabel.h"
#include "Kelvra/views/components/layout/ScrollView.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/menu-bar/PanelContent.h"
#include "support/Numbers.h"

namespace kelvra {
namespace {

constexpr int panelWidth = 300;
// Shared by the outline and the window mask, which must follow the same curve.
constexpr int panelRadius = 10;
constexpr int sectionSpacing = 16;

// Collects what PanelContent needs from the model, so that the choice of rows itself depends on
// plain values only.
PanelContent contentOf(const AppModel& model) {
    const Preferences& preferences = model.preferences();
    return PanelContent::of({.snapshot = model.liveSnapshot(),
                             .unidentified = preferences.unidentifiedSensors(),
                             .topApps = model.topApps(),
                             .cooling = preferences.cooling(),
                             .isHelperReady = model.helper().isReady()});
}

} // namespace

// One sensor category with its temperature. Setting a temperature replaces symbol, title, value
// and colour together, so a reused row keeps nothing of its former category.
class MenuBarPanel::TemperatureRow final : public Stack {
public:
    explicit TemperatureRow(const Preferences& preferences)
        : Stack(Qt::Horizontal, 8), value_(new TemperatureText(preferences, fonts::body.medium())) {
        add(category_);
        add(spacer());
        add(value_);
    }

    void setTemperature(const PanelContent::Temperature& temperature) {
        category_->setLabel(symbolName(temperature.category), title(temperature.category));
        value_->setCelsius(temperature.celsius);
        value_->setColor(temperature.color);
    }

private:
    SymbolLabel* category_ = new SymbolLabel;
    TemperatureText* value_;
};

// One fan with its name at one end and its current speed at the other.
class MenuBarPanel::FanRow final : public Stack {
public:
    FanRow() : Stack(Qt::Horizontal, 8) {
        add(name_);
        add(spacer());
        add(speed_);
    }

    void setFan(const FanStatus& fan) {
        name_->setText(verbatim(fan.name));
        speed_->setRPM(fan.currentRPM);
    }

private:
    Label* name_ = new Label;
    RPMText* speed_ = new RPMText(fonts::body, ColorRole::secondary);
};

MenuBarPanel::MenuBarPanel(AppModel& model, std::function<void()> openSettings, const PanelPlacement& placement)
    : QWidget(nullptr, Qt::Popup), model_(model), openSettings_(std::move(openSettings)), placement_(placement),
      temperatures_(column(8), [&model] { return new TemperatureRow(model.preferences()); }), apps_(column(8)),
      fans_(column(12)) {
    setWindowTitle(localized("Kelvra Panel"));
    // Else the click on the tray item that closes the panel would open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    // Tooltips otherwise appear only in an active window.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The make functions set the member pointers that refresh dereferences, so they must all have
    // run before the first refresh below.
    QWidget* const sections =
        column(sectionSpacing, {makeHeader(), makeReadings(), makeActivity(), makeCooling(), new Divider, makeFooter()})
            ->padded(16);
    // The width is fixed, and content higher than the placement allows scrolls.
    setFittedContent(*this, (new ScrollView(sections))->fittingUpTo(placement.maximumHeight()), panelWidth);

    connect(&model, &AppModel::displayRevisionChanged, this, &MenuBarPanel::refresh);
    connect(&model, &AppModel::thermalStateChanged, this, &MenuBarPanel::refresh);
    connect(&model, &AppModel::topAppsChanged, this, &MenuBarPanel::refresh);
    connect(&model.preferences(), &Preferences::coolingChanged, this, &MenuBarPanel::refresh);
    connect(&model.preferences(), &Preferences::showsUnidentifiedSensorsChanged, this, &MenuBarPanel::refresh);
    connect(&model.helper(), &HelperManager::statusChanged, this, &MenuBarPanel::refresh);
    // Both functions hold the model by reference, so it must outlive the panel.
    whileVisible(*this, [&model] { return model.keepVisible(); });
    whileVisible(*this, [&model] { return model.watchActivity(); });
    refresh();
}

QWidget* MenuBarPanel::makeHeader() {
    level_ = new Symbol({}, fonts::title2);
    // A fixed width keeps the headline from shifting when the level's symbol changes to a wider or
    // narrower one.
    level_->setFixedWidth(28);
    headline_ = paragraph({}, fonts::headline);
    detail_ = paragraph({}, fonts::caption, ColorRole::secondary);
    return combinedForAccessibility(row(12, {level_, column(2, {headline_, detail_})})->aligned(Qt::AlignTop));
}

QWidget* MenuBarPanel::makeReadings() {
    watts_ = (new Label({}, fonts::body.medium().tabular()))->rigid();
    // The whole row is a member so that the label disappears along with the value when no power is
    // known.
    powerRow_ = row(8, {new SymbolLabel("bolt", localized("Power Draw")), spacer(), watts_});
    return column(8, {temperatures_.container(), powerRow_});
}

QWidget* MenuBarPanel::makeActivity() {
    auto* const heading = new Label(localized("Using the CPU"), fonts::caption, ColorRole::secondary);
    // The divider belongs to the section, so hiding the section leaves no stray line. The cooling
    // section does the same.
    activity_ = column(sectionSpacing, {new Divider, column(8, {heading, apps_.container()})});
    return activity_;
}

QWidget* MenuBarPanel::makeCooling() {
    mode_ = new SegmentedControl(localized("Cooling"),
                                 {localized("Auto"), localized("Curve"), localized("Fixed"), localized("Max")});
    // The position is converted straight to the enum, so the second segment yields CoolingMode{1}.
    // The titles above must stay in the order of the enum's values, and refresh relies on the same
    // order in reverse.
    connect(mode_, &SegmentedControl::chosen, this, [this](int index) { model_.setMode(CoolingMode{index}); });

    profile_ = new PopUp(localized("Profile"), allTitles<CurvePreset>());
    connect(profile_, &PopUp::chosen, this, [this](int index) {
        // The index becomes a preset the same way, so the pop-up's titles must follow the order of
        // CurvePreset. Only the preset is edited; the other cooling settings stay as they are.
        model_.preferences().editCooling([index](CoolingSettings& cooling) { cooling.preset = CurvePreset{index}; });
        model_.cancelPendingSleep();
    });
    profileRow_ = row(8, {new Label(localized("Profile")), expanding(profile_)});

    setup_ = new Button(localized("Finish setup to control fans…"), Button::Kind::link, fonts::caption);
    setup_->setSymbol("lock.shield");
    connect(setup_, &Button::clicked, this, &MenuBarPanel::openMainWindow);

    cooling_ =
        column(sectionSpacing, {new Divider, column(12, {fans_.container(), expanding(mode_), profileRow_, setup_})});
    return cooling_;
}

QWidget* MenuBarPanel::makeFooter() {
    auto* const open = new Button(localized("Open Kelvra"), Button::Kind::borderless);
    connect(open, &Button::clicked, this, &MenuBarPanel::openMainWindow);

    Button* const settings = symbolButton("gearshape", localized("Settings"), localized("Settings"));
    connect(settings, &Button::clicked, this, [this] {
        // With WA_DeleteOnClose, Qt defers the deletion to the event loop, so the members can
        // still be used after closing. The popup is gone before the settings open. The other
        // buttons that close the panel count on this too.
        close();
        openSettings_();
    });

    Button* const quit =
        symbolButton("power", localized("Quit Kelvra"), localized("Quit Kelvra. Fans return to macOS."));
    quit->setAccessibleDescription(localized("Fans return to macOS"));
    connect(quit, &Button::clicked, this, [this] {
        close();
        model_.platform().application.terminate();
    });
    return row(8, {open, spacer(), settings, quit});
}

void MenuBarPanel::openMainWindow() {
    close();
    model_.windows().showMainWindow();
}

// Can run at any time after construction, as it rebuilds nothing but the lists of rows and sets
// the rest in place. The header comes from the thermal status, everything below it from one
// PanelContent, so the sections agree with each other.
void MenuBarPanel::refresh() {
    const ThermalStatus status = model_.thermalStatus();
    level_->setSymbol(symbolName(status.level), color(status.level));
    headline_->setText(status.headline);
    detail_->setText(status.detail);

    const PanelContent content = contentOf(model_);
    temperatures_.show(content.temperatures, &TemperatureRow::setTemperature);
    powerRow_->setVisible(content.watts.has_value());
    // Without a value the label keeps its old text, which the hidden row conceals.
    if (content.watts)
        watts_->setText(formatWatts(*content.watts));

    activity_->setVisible(!content.apps.empty());
    apps_.show(content.apps, &AppActivityRow::setApp);

    // No fans means no cooling section at all: mode, profile and setup link are its children and
    // vanish with it, whatever their own visibility.
    cooling_->setVisible(!content.fans.empty());
    fans_.show(content.fans, &FanRow::setFan);
    mode_->setCurrentIndex(static_cast<int>(content.mode));
    profileRow_->setVisible(content.profile.has_value());
    // The profile is present only in curve mode, so it must be checked before it is read.
    if (content.profile)
        profile_->setCurrentIndex(static_cast<int>(*content.profile));
    setup_->setVisible(content.offersSetup);
}

void MenuBarPanel::paintEvent(QPaintEvent*) {
    WidgetPainter painter(this);
    painter.fillRect(rect(), themeColor(ColorRole::menu));
    strokeRounded(painter, rect(), panelRadius, themeColor(ColorRole::primary, 0.2), 1);
}

// The position depends on the size: above a tray at the bottom, a panel that grows by 40 pixels
// must start 40 higher to keep its distance from the item. The mask has to be cut anew for the
// same reason, or it would clip the added part.
void MenuBarPanel::resizeEvent(QResizeEvent*) {
    move(placement_.position(size()));
    setMask(roundedRegion(rect(), panelRadius));
}

} // namespace kelvra

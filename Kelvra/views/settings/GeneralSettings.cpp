/*
 * Builds the general tab, one function per section, and stacks the sections in a form. Most
 * controls are bound to a preference, so a click writes it and the preference's signal redraws the
 * control. The login switch differs, as its state belongs to the system's login item. Buttons hand
 * their work straight to the model, which the connections capture by reference, so it must outlive
 * the tab.
 */
#include "Kelvra/views/settings/GeneralSettings.h"

#include "Kelvra/model/AppModel.h"
#include "Kelvra/model/Website.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/controls/Button.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/settings/Binding.h"
#include "Kelvra/views/settings/Form.h"
#include "Kelvra/views/settings/UpdateSettings.h"

namespace kelvra {
namespace {

// Without a chosen sensor the menu bar follows the hottest CPU, and the row says so instead of
// staying blank.
QString menuBarSensorName(const std::optional<std::string>& id, const HardwareSnapshot& snapshot) {
    return id ? sensorName(*id, snapshot) : localized("Hottest CPU");
}

// Shows the sensor chosen for the menu bar, with a button that clears the choice. The button only
// changes the preference; the signal from that change then leads to `refresh`, as does a change
// made elsewhere.
class MenuBarSensor final : public Stack {
public:
    explicit MenuBarSensor(AppModel& model) : Stack(Qt::Horizontal, 8), model_(model) {
        add(name_);
        add(reset_);
        connect(reset_, &Button::clicked, this, [this] { model_.preferences().setMenuBarSensorID(std::nullopt); });
        connect(&model.preferences(), &Preferences::menuBarSensorIDChanged, this, &MenuBarSensor::refresh);
        // The name is looked up in the live snapshot, so it can change while the chosen ID stays
        // the same.
        connect(&model, &AppModel::hasStartedChanged, this, &MenuBarSensor::refresh);
        connect(&model, &AppModel::displayRevisionChanged, this, &MenuBarSensor::refresh);
    }

private:
    // Snapshots come unannounced while no other window shows them.
    void showEvent(QShowEvent*) override { refresh(); }

    void refresh() {
        const auto& id = model_.preferences().menuBarSensorID();
        name_->setText(menuBarSensorName(id, model_.liveSnapshot()));
        // With no ID stored the default is already in use, and there is nothing to reset.
        reset_->setVisible(id.has_value());
    }

    AppModel& model_;
    Label* name_ = new Label({}, fonts::body, ColorRole::secondary);
    Button* reset_ = new Button(localized("Reset"));
};

// Brings the login item in line with the switch. When the system refuses, `enable` or `disable`
// throws, and the switch goes back to the item's real state instead of showing a wish that failed.
void applyLaunchAtLogin(Switch& launchAtLogin, LoginItem& item) {
    try {
        launchAtLogin.isChecked() ? item.enable() : item.disable();
    } catch (const std::exception&) {
        launchAtLogin.setChecked(item.isEnabled());
    }
}

Switch* loginSwitch(LoginItem& item) {
    auto* const control = new Switch(localized("Open at login"));
    // Set before the connection below is made, so that showing the present state cannot itself
    // enable or disable the item.
    control->setChecked(item.isEnabled());
    QObject::connect(control, &Switch::toggled, control, [control, &item] { applyLaunchAtLogin(*control, item); });
    return control;
}

QWidget* launchSection(AppModel& model) {
    Preferences& preferences = model.preferences();
    Switch* const dock = boundSwitch(localized("Show in Dock"),
                                     Binding{preferences, &Preferences::showsDockIcon, &Preferences::setShowsDockIcon,
                                             &Preferences::showsDockIconChanged});
    // Listens to the preference and not to the click, so the Dock icon also follows a change made
    // elsewhere, and the new value is stored by the time the policy is updated. The switch is the
    // context object, which ends the connection with it.
    QObject::connect(&preferences, &Preferences::showsDockIconChanged, dock,
                     [&model] { model.windows().updateActivationPolicy(); });
    return section({.rows = {labelledRow(loginSwitch(model.platform().loginItem)), labelledRow(dock)}});
}

QWidget* displaySection(AppModel& model) {
    const Binding unit{model.preferences(), &Preferences::unit, &Preferences::setUnit, &Preferences::unitChanged};
    const Binding display{model.preferences(), &Preferences::menuBarDisplay, &Preferences::setMenuBarDisplay,
                          &Preferences::menuBarDisplayChanged};
    // The texts are matched to `allCases` by position, so they must keep the order of the
    // enumerators. Choosing index 1 stores the second unit and shows the second text. The same
    // holds for `displays`.
    const QStringList units{localized("Celsius"), localized("Fahrenheit")};
    const QStringList displays{localized("Temperature"), localized("Fan speed"), localized("Both"),
                               localized("Icon only")};
    return section({
        .rows = {labelledRow(boundPopUp(localized("Temperature"), unit, allCases<TemperatureUnit>, units)),
                 labelledRow(boundPopUp(localized("Menu bar shows"), display, allCases<MenuBarDisplay>, displays)),
                 labelledRow(localized("Menu bar sensor"), new MenuBarSensor(model))},
        .footer = localized("To show a different sensor, right-click it in Sensors."),
    });
}

QWidget* samplingSection(AppModel& model) {
    const Binding interval{model.preferences(), &Preferences::refreshInterval, &Preferences::setRefreshInterval,
                           &Preferences::refreshIntervalChanged};
    // These three texts pair by position with `Preferences::refreshIntervals`; a change to that
    // array needs the same change here.
    PopUp* const picker = boundPopUp(localized("Update every"), interval, Preferences::refreshIntervals,
                                     {localized("1 second"), localized("2 seconds"), localized("5 seconds")});
    auto* const search = new Button(localized("Search for Sensors Again"));
    QObject::connect(search, &Button::clicked, search, [&model] { model.rediscoverSensors(); });
    return section({.rows = {labelledRow(picker), search}});
}

QWidget* supportSection(AppModel& model) {
    auto* const diagnostics = new Button(localized("Export Diagnostics…"));
    QObject::connect(diagnostics, &Button::clicked, diagnostics, [&model] { model.saveDiagnostics(); });
    auto* const website = new Button(localized("Kelvra website"), Button::Kind::link);
    QObject::connect(website, &Button::clicked, website,
                     [&model] { model.platform().workspace.openURL(websiteURL()); });
    return section({
        .rows = {labelledRow(localized("Something not right?"), diagnostics),
                 row(0, {spacer(), website->setSymbol("globe")})},
        .footer = localized("Diagnostics describe your Mac's sensors and fans for a bug report. They have no serial "
                            "number, user name or list of apps."),
    });
}

} // namespace

GeneralSettings::GeneralSettings(AppModel& model) {
    Stack* const sections = form({launchSection(model), displaySection(model)});
    // Without an update controller there is nothing to set, so the section is left out. This is
    // why the last sections are added one by one after it, which keeps updates between display and
    // sampling.
    if (model.updates().controller())
        sections->add(new UpdateSettings(model.updates()));
    sections->add(samplingSection(model));
    sections->add(supportSection(model));
    setContent(*this, sections);
}

} // namespace kelvra

/*
 * Lays out the battery's facts as rows of label and value in one card: the charge first, a varying
 * set of facts in the middle, the temperature last. Each call of `setBattery` fills all of them
 * from one content, hides what has no reading, and finally gives the labels a common width.
 */
#include "Kelvra/views/battery/BatteryFacts.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/LevelBadge.h"
#include "Kelvra/views/components/TemperatureText.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Accessibility.h"
#include "Kelvra/views/components/controls/Divider.h"
#include "Kelvra/views/components/controls/ProgressBar.h"
#include "Kelvra/views/components/layout/Stack.h"

namespace kelvra {

namespace {

constexpr int rowSpacing = 12;

Label* factLabel(const QString& text = {}) {
    return new Label(text, fonts::body, ColorRole::secondary);
}

// Label and value are combined, so that assistive technology meets them as one element.
Stack* tableRow(Label* label, QWidget* value) {
    return combinedForAccessibility(row(24, {label, value}));
}

} // namespace

// The divider belongs to the row and sits above it, so it comes and goes with the fact, and the
// charge row on top needs none.
class BatteryFacts::FactRow final : public Stack {
public:
    FactRow() : Stack(Qt::Vertical, rowSpacing) {
        add(new Divider);
        add(tableRow(label_, value_));
    }

    [[nodiscard]] Label* label() const { return label_; }

    void setFact(const BatteryContent::Fact& fact) {
        label_->setText(fact.label);
        value_->setText(fact.value);
    }

private:
    // Both labels are initialized before the constructor's body runs, which is why it can already
    // put them into the row.
    Label* label_ = factLabel();
    Label* value_ = new Label({}, fonts::body.tabular());
};

BatteryFacts::BatteryFacts(const Preferences& preferences)
    : chargeLabel_(factLabel(localized("Charge"))), chargeBar_(new ProgressBar(120)),
      charge_(new Label({}, fonts::body.tabular())), facts_(column(rowSpacing)),
      temperatureLabel_(factLabel(localized("Temperature"))),
      temperature_(new TemperatureText(preferences, fonts::body, 1)), badge_(new LevelBadge) {
    temperatureRow_ = column(rowSpacing, {new Divider, tableRow(temperatureLabel_, row(8, {temperature_, badge_}))});
    setContent(*this, column(rowSpacing, {tableRow(chargeLabel_, row(8, {chargeBar_, charge_})), facts_.container(),
                                          temperatureRow_}));
}

void BatteryFacts::setBattery(const BatteryContent& content) {
    // An empty bar would read as a flat battery.
    chargeBar_->setVisible(content.charge.has_value());
    chargeBar_->setFraction(content.charge.value_or(0));
    charge_->setText(content.charge ? fractionText(*content.charge) : localized("Unknown"));
    facts_.show(content.facts, &FactRow::setFact);
    // Without a reading the old temperature and badge keep their values, but the whole row is
    // hidden below.
    if (content.celsius) {
        const TemperatureLevel level = thresholds(SensorCategory::battery).level(*content.celsius);
        temperature_->setCelsius(*content.celsius);
        badge_->setLevel(level);
        // The badge shows only from the first level above cool.
        badge_->setVisible(level != TemperatureLevel::cool);
    }
    temperatureRow_->setVisible(content.celsius.has_value());
    // Has to come last, since the widths depend on the fact rows and texts set above.
    alignValues();
}

// Each row is laid out by itself, so the values line up only if all labels are equally wide:
// widths of 52, 88 and 74 all become at least 88. The temperature's label counts even while its
// row is hidden.
void BatteryFacts::alignValues() {
    std::vector<Label*> labels{chargeLabel_, temperatureLabel_};
    for (const FactRow* fact : facts_.rows())
        labels.push_back(fact->label());
    int widest = 0;
    for (const Label* label : labels)
        widest = std::max(widest, label->sizeHint().width());
    for (Label* label : labels)
        label->setMinimumWidth(widest);
}

} // namespace kelvra

#pragma once

#include "Kelvra/views/components/layout/Stack.h"
#include "Kelvra/views/components/theme/Theme.h"
#include "KelvraCore/insights/AppActivity.h"
#include "KelvraCore/insights/HotMoment.h"

namespace kelvra {

class AppIcon;
class Label;
class ProgressBar;

[[nodiscard]] QString displayName(const AppActivity& app);
/// For the id of an `AppActivity`.
[[nodiscard]] const char* fallbackSymbol(std::string_view ownerID);
/// A culprit has no logo of its own: any part of the system, the whole of it included, shows as one.
[[nodiscard]] const char* fallbackSymbol(const HotMoment::Culprit& culprit);
[[nodiscard]] ColorRole shareColor(double shareOfMac);

/// An app's icon and name, and its share of the CPU as a bar and a number.
class AppActivityRow final : public Stack {
public:
    AppActivityRow();

    void setApp(const AppActivity& app);

private:
    AppIcon* icon_;
    Label* name_;
    ProgressBar* bar_;
    Label* percent_;
};

} // namespace kelvra

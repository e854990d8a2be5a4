#pragma once

#include <QWidget>

#include <vector>

namespace kelvra {

/// A bar of pictured tabs over the pane of the chosen one, the first to begin with. It is as high as that pane needs.
/// A banner, when given, lies between the bar and every pane.
class TabView final : public QWidget {
public:
    struct Tab {
        QString title;
        QString symbolName;
        QWidget* pane = nullptr;
    };

    explicit TabView(const std::vector<Tab>& tabs, QWidget* banner = nullptr);
};

} // namespace kelvra

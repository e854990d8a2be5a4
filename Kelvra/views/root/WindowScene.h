#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace kelvra {

/// A window that exists only while it is open. It comes back where it was closed.
class WindowScene final : public QObject {
public:
    using Factory = std::function<std::unique_ptr<QWidget>()>;

    explicit WindowScene(Factory makeWindow) : makeWindow_(std::move(makeWindow)) {}

    /// Makes the window if need be, and brings it to the front.
    void open();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void discardIfClosed();

    Factory makeWindow_;
    QByteArray geometry_;
    std::unique_ptr<QWidget> window_;
};

} // namespace kelvra

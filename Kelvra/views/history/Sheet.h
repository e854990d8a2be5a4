#pragma once

#include <QDialog>
#include <QPointer>

namespace kelvra {

/// A dialog that belongs to its window: it has no frame, dims the window, stays in its middle wherever that goes, and
/// is never higher than it. Show it with `open`.
class Sheet : public QDialog {
public:
    ~Sheet() override;

    void setVisible(bool isVisible) override;

protected:
    /// The subclass goes on to call `setContent(*this, content)`. In a low window the content's vertically expanding
    /// parts give way.
    Sheet(int width, QWidget& parent);

    bool event(QEvent* event) override;

private:
    class Backdrop;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void attach();

    QWidget& window_;
    /// A child of the window, which may delete it first.
    QPointer<Backdrop> backdrop_;
};

} // namespace kelvra

#pragma once

#include <QLineEdit>

namespace kelvra {

/// A text field with a magnifier and a button that clears it, as Escape does. The prompt is its accessible name.
class SearchField final : public QLineEdit {
public:
    explicit SearchField(const QString& prompt);

    [[nodiscard]] QSize sizeHint() const override;

private:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kelvra

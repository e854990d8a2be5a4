#pragma once

#include <QAbstractButton>

namespace kelvra {

/// Shows one choice and opens a menu of all of them. Put its visible label beside it.
class PopUp final : public QAbstractButton {
    Q_OBJECT

public:
    explicit PopUp(const QString& accessibleName, const QStringList& items = {});

    [[nodiscard]] const QStringList& items() const { return items_; }
    /// Plain texts. An empty one is a divider, and has an index like the others. An open menu stays as it is.
    void setItems(const QStringList& items);
    void setCurrentIndex(int index);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The user chose another item. Setters never emit it.
    void chosen(int index);

private:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void openMenu();

    QStringList items_;
    int current_ = 0;
};

} // namespace kelvra

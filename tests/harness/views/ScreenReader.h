#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

#include <map>

namespace kelvra {

/// Reads a window as a screen reader does over the accessibility bus, between two events of the application. It keeps
/// each element that it was given by its id, as the bus does by its path, and asks for an element's children by the
/// count that it read the time before, so a list that has changed meanwhile is asked for children that it no longer
/// has.
class ScreenReader final {
public:
    explicit ScreenReader(QWidget& window);

    /// Reads every element that it knows, and every element that they lead to.
    void read();

    /// The names of the elements of the last reading, with those of hidden ones.
    [[nodiscard]] const QStringList& names() const { return names_; }
    /// Elements of the last reading that answered for a child after their last one.
    [[nodiscard]] int answersPastTheEnd() const { return answersPastTheEnd_; }

private:
    /// By element: how many children it had when it was read last.
    std::map<QAccessible::Id, int> childCounts_;
    QStringList names_;
    int answersPastTheEnd_ = 0;
};

} // namespace kelvra

/*
 * Walks a window's accessibility tree breadth first and remembers each element's child count for
 * the next reading. That lets it ask about elements and children that have gone since, as a client
 * with outdated knowledge would.
 */
#include "tests/harness/views/ScreenReader.h"

#include <deque>
#include <set>

namespace kelvra {

ScreenReader::ScreenReader(QWidget& window) {
    childCounts_[QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&window))] = 0;
}

void ScreenReader::read() {
    names_.clear();
    answersPastTheEnd_ = 0;
    std::deque<QAccessible::Id> pending;
    // Starts from all elements known so far, not just the window, so that removed ones are queried
    // too.
    for (const auto& [id, count] : childCounts_)
        pending.push_back(id);
    std::set<QAccessible::Id> done;
    while (!pending.empty()) {
        const QAccessible::Id id = pending.front();
        pending.pop_front();
        if (!done.insert(id).second)
            continue;
        QAccessibleInterface* const element = QAccessible::accessibleInterface(id);
        if (!element || !element->isValid()) { // The application answers that it is gone.
            childCounts_.erase(id);
            continue;
        }
        names_.append(element->text(QAccessible::Name));
        (void)element->text(QAccessible::Description);
        (void)element->state();
        (void)element->rect();
        if (QAccessibleInterface* const parent = element->parent())
            (void)parent->indexOfChild(element);

        const int count = element->childCount();
        // If five children have become three, indexes 3 and 4 are still asked for.
        const int asked = std::max(count, childCounts_.contains(id) ? childCounts_[id] : 0);
        for (int index = 0; index < asked; ++index)
            if (QAccessibleInterface* const child = element->child(index))
                pending.push_back(QAccessible::uniqueId(child));
        // The index just past the last child should yield nothing; elements that answer anyway are
        // counted.
        answersPastTheEnd_ += element->child(count) ? 1 : 0;
        childCounts_[id] = count;
    }
}

} // namespace kelvra

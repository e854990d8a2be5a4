/*
 * Places the items of a row or a column, sharing out the length along the axis and aligning them
 * across it. Sizes become claims, which shares turns into lengths that fit the room where their
 * bounds allow. A row settles its widths first, because the height of wrapped text depends on
 * them; a column settles each width on its own and then shares the height. Size hints skip all
 * this: total adds them up from the items.
 */
#include "Kelvra/views/components/layout/StackLayout.h"

#include "Kelvra/views/components/theme/Painting.h"

#include <QWidget>

namespace kelvra {
namespace {

struct Claim {
    int minimum = 0;
    int ideal = 0;
    /// The ideal, unless the item expands.
    int maximum = 0;
};

/// Shares the room out by raising one level under all items, each of which stays within its bounds.
std::vector<int> shares(const std::vector<Claim>& claims, int room) {
    int wanted = 0;
    for (const Claim& claim : claims)
        wanted += claim.ideal;
    // Short of room, the level caps the ideals, so the longest items shrink first; with room to
    // spare, it lifts the items that may grow. Ideals of 100, 60 and 40 without minimums in a room
    // of 151 give level 55: 55 + 55 + 40 = 150 fits, 56 + 56 + 40 = 152 does not.
    const auto shareAt = [&](const Claim& claim, int level) {
        return wanted > room ? std::max(claim.minimum, std::min(level, claim.ideal))
                             : std::max(claim.ideal, std::min(level, claim.maximum));
    };
    const auto sumAt = [&](int level) {
        int sum = 0;
        for (const Claim& claim : claims)
            sum += shareAt(claim, level);
        return sum;
    };
    // The sum never falls as the level rises, so halving steps find the highest level that fits.
    // If even the minimums are too much, the level stays 0 and the items run past the room.
    int level = 0;
    for (int step = 1 << 16; step > 0; step /= 2)
        if (sumAt(level + step) <= room)
            level += step;

    // Leftover pixels go one each to the first items that can still take one. In the example the
    // first item gets 56, which makes 151.
    int left = room - sumAt(level);
    std::vector<int> result;
    for (const Claim& claim : claims) {
        result.push_back(shareAt(claim, left > 0 ? level + 1 : level));
        left -= result.back() - shareAt(claim, level);
    }
    return result;
}

Claim widthClaim(const QLayoutItem& item) {
    const int ideal = item.sizeHint().width();
    const bool expands = item.expandingDirections().testFlag(Qt::Horizontal);
    return {item.minimumSize().width(), ideal, expands ? item.maximumSize().width() : ideal};
}

// An item without a widget stands on its bottom edge.
int baselineOf(const QLayoutItem& item, int height) {
    return item.widget() ? baselineIn(height, item.widget()->font()) : height;
}

} // namespace

StackLayout::StackLayout(Qt::Orientation axis, int spacing)
    : FlowingLayout(spacing), axis_(axis), crossAlignment_(axis == Qt::Horizontal ? Qt::AlignVCenter : Qt::AlignLeft) {}

void StackLayout::setCrossAlignment(Qt::Alignment alignment) {
    crossAlignment_ = alignment;
    invalidate();
}

QSize StackLayout::sizeHint() const {
    return total(&QLayoutItem::sizeHint);
}

QSize StackLayout::minimumSize() const {
    return total(&QLayoutItem::minimumSize);
}

Qt::Orientations StackLayout::expandingDirections() const {
    if (!expandingDirections_) {
        Qt::Orientations directions;
        for (const QLayoutItem* item : shownItems())
            directions |= item->expandingDirections();
        expandingDirections_ = directions;
    }
    return *expandingDirections_;
}

void StackLayout::invalidate() {
    // The directions depend on which items are shown, so they are worked out anew after each
    // invalidation.
    expandingDirections_.reset();
    FlowingLayout::invalidate();
}

QSize StackLayout::total(QSize (QLayoutItem::*measure)() const) const {
    // Starting at minus one spacing cancels the extra one: widths 30 and 40 with spacing 8 give -8
    // + 38 + 48 = 78. With nothing shown, the clamp below makes it 0.
    int along = -spacing();
    int across = 0;
    for (const QLayoutItem* item : shownItems()) {
        const QSize size = axis_ == Qt::Horizontal ? (item->*measure)() : (item->*measure)().transposed();
        along += size.width() + spacing();
        across = std::max(across, size.height());
    }
    const QSize size(std::max(along, 0), across);
    return axis_ == Qt::Horizontal ? size : size.transposed();
}

std::vector<QRect> StackLayout::arrange(const Items& items, QSize size) const {
    return axis_ == Qt::Horizontal ? arrangeRow(items, size) : arrangeColumn(items, size);
}

std::vector<QRect> StackLayout::arrangeRow(const Items& items, QSize size) const {
    std::vector<Claim> claims;
    for (const QLayoutItem* item : items)
        claims.push_back(widthClaim(*item));
    const std::vector<int> widths = shares(claims, size.width() - spacing() * (static_cast<int>(items.size()) - 1));

    std::vector<QRect> places;
    int left = 0;
    int height = size.height();
    int baseline = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const QLayoutItem& item = *items[index];
        // While measuring there is no height to fill, so an expanding item reports the height it
        // needs.
        const bool fills = size.height() > 0 && item.expandingDirections().testFlag(Qt::Vertical);
        const int own = fills ? std::min(size.height(), item.maximumSize().height()) : heightOf(item, widths[index]);
        places.emplace_back(left, 0, widths[index], own);
        left += widths[index] + spacing();
        height = std::max(height, own);
        baseline = std::max(baseline, baselineOf(item, own));
    }
    // With baselines at 12 and 16, the first item moves down by 4. AlignTop needs no case, since
    // the places start at 0.
    for (std::size_t index = 0; index < items.size(); ++index) {
        QRect& place = places[index];
        if (crossAlignment_ == Qt::AlignVCenter)
            place.moveTop((height - place.height()) / 2);
        else if (crossAlignment_ == Qt::AlignBaseline)
            place.moveTop(baseline - baselineOf(*items[index], place.height()));
    }
    return places;
}

std::vector<QRect> StackLayout::arrangeColumn(const Items& items, QSize size) const {
    std::vector<int> widths;
    std::vector<Claim> claims;
    for (const QLayoutItem* item : items) {
        const Claim claim = widthClaim(*item);
        // No wider than the column or its own maximum, but never below its minimum, even if that
        // overflows.
        widths.push_back(std::max(claim.minimum, std::min(claim.maximum, size.width())));
        const int height = heightOf(*item, widths.back());
        // Three equal bounds make a height that shares cannot change. While measuring, each item
        // gets them, so the room has no effect on the result.
        if (size.height() > 0 && item->expandingDirections().testFlag(Qt::Vertical))
            claims.push_back({item->minimumSize().height(), height, item->maximumSize().height()});
        else
            claims.push_back({height, height, height});
    }
    const std::vector<int> heights = shares(claims, size.height() - spacing() * (static_cast<int>(items.size()) - 1));

    std::vector<QRect> places;
    int top = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const int room = size.width() - widths[index];
        const int left = crossAlignment_ == Qt::AlignRight ? room : crossAlignment_ == Qt::AlignHCenter ? room / 2 : 0;
        places.emplace_back(left, top, widths[index], heights[index]);
        top += heights[index] + spacing();
    }
    return places;
}

} // namespace kelvra

/*
 * Places labels greedily in one pass, where each label takes the first candidate clear of every
 * box taken so far and never revisits earlier choices, so the order of labels decides which ones
 * survive a crowded spot. CentredTextExtent gives the text-sized box that candidates are tested
 * with.
 */
#include "view/labelplacement.h"

#include <algorithm>

namespace lumetra {

bool Overlaps(const PlotRect& a, const PlotRect& b) {
    // Half-open on both axes, so rectangles that only share an edge do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::vector<std::optional<int>> PlaceApart(std::span<const std::vector<PlotRect>> candidates,
                                           std::vector<PlotRect> taken) {
    std::vector<std::optional<int>> chosen;
    chosen.reserve(candidates.size());
    for (const std::vector<PlotRect>& places : candidates) {
        std::optional<int> pick;
        // The loop stops at the first clear candidate.
        for (int k = 0; k < static_cast<int>(places.size()) && !pick; ++k) {
            const bool clear =
                std::none_of(taken.begin(), taken.end(), [&](const PlotRect& box) { return Overlaps(places[k], box); });
            if (clear) pick = k;
        }
        // Only a chosen place blocks the labels after it; a left-out label takes no room.
        if (pick) taken.push_back(places[*pick]);
        chosen.push_back(pick);
    }
    return chosen;
}

PlotRect CentredTextExtent(const PlotRect& box, int characters, int charWidth) {
    const int width = characters * charWidth;
    const int centre2 = box.left + box.right;  // twice the centre, kept in integers
    // Left rounds down and right rounds up: a 10..22 box with 2 characters of 7 gives centre2 32
    // and the extent 9..23.
    return {(centre2 - width) / 2, box.top, (centre2 + width + 1) / 2, box.bottom};
}

}  // namespace lumetra

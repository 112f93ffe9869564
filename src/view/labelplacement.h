// Keeping short texts of one picture apart: each label has candidate places, best first, and takes
// the first one that leaves every text placed before it clear; a label with no clear place is left
// out, which thins the texts where there is no room for all of them.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "view/traceview.h"

namespace lumetra {

// Rectangles with right and bottom outside; empty rectangles overlap nothing.
bool Overlaps(const PlotRect& a, const PlotRect& b);

// For each label in order, the index of the first candidate that overlaps neither a `taken` box nor
// a label placed before it, or nothing when every candidate does.
std::vector<std::optional<int>> PlaceApart(std::span<const std::vector<PlotRect>> candidates,
                                           std::vector<PlotRect> taken);

// Where a centred text of `characters` characters of `charWidth` stands in a box: as wide as the
// text, centred on the box, as high as the box.
PlotRect CentredTextExtent(const PlotRect& box, int characters, int charWidth);

}  // namespace lumetra

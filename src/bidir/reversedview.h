// The bidirectional view as values: B's trace reversed onto A's sample axis and the marks of the
// events both directions saw, added to a frame of A's view.
#pragma once

#include "bidir/bidirresult.h"
#include "view/viewframe.h"

namespace lumetra {

// B's samples on A's axis: sample i of A (i × spacing of A) takes B's sample at the reversed
// distance; samples beyond either end of the fiber are 0.
void ReverseOntoA(const DirectionTrace& a, const DirectionTrace& b, double lengthAKm, double lengthBKm,
                  SampleArray& reversed);

// Fills the frame's reversed columns and matched marks for the frame's view of A.
void AddReversedView(const DirectionTrace& a, const DirectionTrace& b, const BidirResult& result, ViewFrame& frame);

}  // namespace lumetra

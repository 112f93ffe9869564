#include "bidir/reversedview.h"

#include <cmath>
#include <memory>

#include "bidir/eventmatching.h"

namespace lumetra {

void ReverseOntoA(const DirectionTrace& a, const DirectionTrace& b, double lengthAKm, double lengthBKm,
                  SampleArray& reversed) {
    reversed.fill(0);
    if (!b.slot || a.spacingM <= 0 || b.spacingM <= 0 || lengthAKm <= 0) return;
    // ReversedOntoA solved for B's distance: xB = (lengthA − xA) · lengthB / lengthA.
    const double scale = lengthBKm / lengthAKm;
    for (int i = 0; i < kSamplesPerTrace; ++i) {
        const double positionAKm = i * a.spacingM * 0.001;
        if (positionAKm > lengthAKm) break;
        const double positionBKm = (lengthAKm - positionAKm) * scale;
        const long sample = std::lround(positionBKm * 1000 / b.spacingM);
        if (sample >= 0 && sample < kSamplesPerTrace) reversed[i] = b.slot->samples[sample];
    }
}

void AddReversedView(const DirectionTrace& a, const DirectionTrace& b, const BidirResult& result, ViewFrame& frame) {
    if (frame.curveCount == 0 || !a.slot) return;
    const auto reversed = std::make_unique<SampleArray>();
    ReverseOntoA(a, b, result.lengthAKm, result.lengthBKm, *reversed);
    const TraceView& view = frame.view;
    frame.reversedColumns.assign(kPixelColumnCapacity, 0);
    ComputePixelColumns(*reversed, view, frame.reversedColumns);

    for (const BidirEvent& event : result.events) {
        if (event.seen != BidirSeen::kBoth) continue;
        const auto sample = static_cast<int32_t>(std::lround(event.positionKm * 1000 / a.spacingM));
        const int32_t column = view.SampleToPixel(sample);
        if (sample < 0 || sample >= kSamplesPerTrace || column < 0 || column >= view.pixelCount) continue;
        frame.matchedMarks.push_back({column, view.ValueToHeight(a.slot->samples[sample]), std::nullopt});
    }
}

}  // namespace lumetra

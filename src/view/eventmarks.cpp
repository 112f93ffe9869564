#include "view/eventmarks.h"

#include <algorithm>
#include <string>

#include "analysis/eventtable.h"
#include "view/labelplacement.h"

namespace lumetra {

namespace {

// Numbers in the 14-pixel font: a digit is about 7 pixels wide and a row 13 pixels high; a mark
// lower than kNumberAboveBelow pixels has its number above it.
constexpr int32_t kDigitWidth = 7;
constexpr int32_t kNumberRow = 13;
constexpr int32_t kNumberAboveBelow = 22;

struct NumberPlace {
    PlotRect box;
    bool atBottom = false;
};

// The places of an event number at column x and row y of the mark's level, best first: the usual
// side, a row further out on that side, the other side.
std::vector<NumberPlace> NumberPlaces(int32_t x, int32_t y, int32_t height) {
    const NumberPlace above{{x - 6, y - 12, x + 6, y + 2}, true};
    const NumberPlace below{{x - 6, y + 12, x + 6, y + 26}, false};
    auto further = [](NumberPlace place, int32_t rows) {
        place.box.top += rows;
        place.box.bottom += rows;
        return place;
    };
    if (height < kNumberAboveBelow) return {above, further(above, -kNumberRow), below};
    return {below, further(below, kNumberRow), above};
}

// Where the marker letters stand, so that no number covers them.
std::vector<PlotRect> MarkerLetterBoxes(const TraceView& view) {
    std::vector<PlotRect> boxes;
    for (int marker : {kMarkerA, kMarkerB}) {
        const int32_t column = view.markerPixel[marker];
        if (column < 0 || column >= view.PlotWidth()) continue;
        const PlotPoint at = view.MarkerLetterAt(column);
        boxes.push_back({at.x, at.y, at.x + kMarkerLetterWidth, at.y + kMarkerLetterHeight});
    }
    return boxes;
}

}  // namespace

std::vector<EventMark> EventMarksOf(const TraceSet& set, const TraceView& view) {
    const TraceRecord& trace = set.Current();
    const std::span<const EventRecord> events(trace.events.data(), std::min<int>(trace.eventCount, kEventsPerTrace));
    const double spacing = set.condition.sampleSpacing;
    const int offset = EventNumberOffset(events, set.launchFiberKm, spacing);
    const int numbered = NumberedEventCount(events, set.receiveFiberKm, spacing);

    std::vector<EventMark> marks;
    std::vector<std::vector<NumberPlace>> places;
    std::vector<std::vector<PlotRect>> extents;
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const int32_t sample = events[i].sampleIndex;
        const int32_t column = view.SampleToPixel(sample);
        if (column < 0 || column >= view.pixelCount) continue;
        const int32_t level = sample < kSamplesPerTrace ? trace.samples[sample] : 0;
        EventMark mark{column, view.ValueToHeight(level), std::nullopt, {}, false};
        if (i + offset >= 0 && i < numbered) {
            mark.number = i + offset;
            places.push_back(NumberPlaces(TraceView::ColumnX(column), view.ZeroLineY() - mark.height, mark.height));
            const int digits = static_cast<int>(std::to_string(*mark.number).size());
            std::vector<PlotRect>& texts = extents.emplace_back();
            for (const NumberPlace& place : places.back())
                texts.push_back(CentredTextExtent(place.box, digits, kDigitWidth));
        }
        marks.push_back(mark);
    }

    const std::vector<std::optional<int>> chosen = PlaceApart(extents, MarkerLetterBoxes(view));
    size_t label = 0;
    for (EventMark& mark : marks) {
        if (!mark.number) continue;
        const std::optional<int> pick = chosen[label];
        if (pick) {
            mark.numberBox = places[label][*pick].box;
            mark.numberAtBottom = places[label][*pick].atBottom;
        } else {
            mark.number.reset();
        }
        ++label;
    }
    return marks;
}

}  // namespace lumetra

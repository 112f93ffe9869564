#include "view/eventmarks.h"

#include <algorithm>

#include "analysis/eventtable.h"

namespace lumetra {

std::vector<EventMark> EventMarksOf(const TraceSet& set, const TraceView& view) {
    const TraceRecord& trace = set.Current();
    const std::span<const EventRecord> events(trace.events.data(), std::min<int>(trace.eventCount, kEventsPerTrace));
    const double spacing = set.condition.sampleSpacing;
    const int offset = EventNumberOffset(events, set.launchFiberKm, spacing);
    const int numbered = NumberedEventCount(events, set.receiveFiberKm, spacing);

    std::vector<EventMark> marks;
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const int32_t sample = events[i].sampleIndex;
        const int32_t column = view.SampleToPixel(sample);
        if (column < 0 || column >= view.pixelCount) continue;
        const int32_t level = sample < kSamplesPerTrace ? trace.samples[sample] : 0;
        EventMark mark{column, view.ValueToHeight(level), std::nullopt};
        if (i + offset >= 0 && i < numbered) mark.number = i + offset;
        marks.push_back(mark);
    }
    return marks;
}

}  // namespace lumetra

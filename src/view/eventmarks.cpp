#include "view/eventmarks.h"

#include <algorithm>
#include <cmath>

namespace lumetra {

int EventNumberOffset(std::span<const EventRecord> events, double launchFiberKm, double spacing) {
    const double oneSampleKm = spacing / 1000;
    for (size_t i = 0; i < events.size(); ++i) {
        const double position = events[i].position;
        const int index = static_cast<int>(i);
        if (position >= launchFiberKm + oneSampleKm) {
            if (i == 0) return 1;
            // The first event beyond the launch point counts as its end when it lies closer to it
            // than half the distance from the event before.
            const double before = events[i - 1].position;
            return (position - launchFiberKm) < (launchFiberKm - before) / 2 ? -index : 1 - index;
        }
        if (std::abs(position - launchFiberKm) < oneSampleKm) return -index;
    }
    return 1;
}

int NumberedEventCount(std::span<const EventRecord> events, double receiveFiberKm, double spacing) {
    const int count = static_cast<int>(events.size());
    if (count == 0 || receiveFiberKm <= 0) return count;
    const double receiveStartKm = events.back().position - receiveFiberKm;
    for (int i = count - 1; i >= 0; --i) {
        if (events[i].position <= receiveStartKm + spacing / 1000) return i + 1;
    }
    return count;
}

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

// The A/B marker commands: clicks, arrow steps, switching the active marker, event-table rows.
#include <algorithm>

#include "text/viewtexts.h"
#include "view/traceview.h"

namespace lumetra {

namespace {

constexpr int32_t kLength = kSamplesPerTrace;

int ActiveOf(const TraceView& view) {
    return view.activeMarker == kMarkerB ? kMarkerB : kMarkerA;
}

// Marker `to` takes the pixel and the sample of marker `from`.
void Follow(TraceSet& set, TraceView& view, int to, int from) {
    // After a step that put B left of A, the marker that did not move jumps onto the one that did,
    // in both pixel and sample, which restores A <= B.
    view.markerPixel[to] = view.markerPixel[from];
    SetMarkerSample(set, to, MarkerSample(set, from));
}

}  // namespace

ViewOutcome TraceView::ClickPlot(TraceSet& set, int x, int y) {
    // The value range between the top grid line and the horizontal axis, in client coordinates.
    if (!(x > 12 && x < Width1() - 28 && y > 82 && y < Height1() + 17)) return {};
    const int active = ActiveOf(*this);
    // The client x of column j is plotOrigin.x + ColumnX(j) = 13 + j, so x = 13 is column 0, and
    // the column is capped at the last one.
    const int32_t column = std::min(x - 13, pixelCount - 1);
    markerPixel[active] = column;
    int32_t sample = PixelToSample(column);
    // A click whose column maps to a sample at or past the trace end scrolls back to sample 0 and
    // puts the marker in the last column.
    if (sample >= kLength) {
        startSample = 0;
        markerPixel[active] = pixelCount - 1;
        sample = (pixelCount - 1) * zoom;
    }
    SetMarkerSample(set, active, sample);
    if (markerPixel[kMarkerB] < markerPixel[kMarkerA]) Follow(set, *this, 1 - active, active);
    // sample now holds (pixelCount - 1) * zoom, so the message comes only when that column still
    // lies past the trace end, and no redraw is asked for.
    if (sample >= kLength) return {false, kClickBeyondTrace};
    return {true, {}};
}

ViewOutcome TraceView::MoveMarkerLeft(TraceSet& set) {
    const int active = ActiveOf(*this);
    const int32_t sample = MarkerSample(set, active);
    if (sample == 0) return {};
    --markerPixel[active];
    // A marker less than one step from sample 0 snaps to sample 0 and column 0; for example, zoom
    // 32 and sample 20 give 0.
    if (sample < zoom) {
        SetMarkerSample(set, active, 0);
        markerPixel[active] = 0;
    } else {
        SetMarkerSample(set, active, sample - zoom);
    }
    // Only B stepping left can pass A.
    if (active == kMarkerB && markerPixel[kMarkerB] < markerPixel[kMarkerA]) Follow(set, *this, kMarkerA, kMarkerB);
    return {true, {}};
}

ViewOutcome TraceView::MoveMarkerRight(TraceSet& set) {
    const int active = ActiveOf(*this);
    if (markerPixel[active] >= pixelCount - 1) return {};
    ++markerPixel[active];
    const int32_t sample = MarkerSample(set, active) + zoom;
    // A step that reaches the trace end parks at sample kLength - zoom in the last column.
    if (sample >= kLength) {
        markerPixel[active] = pixelCount - 1;
        SetMarkerSample(set, active, kLength - zoom);
    } else {
        SetMarkerSample(set, active, sample);
    }
    // Only A stepping right can pass B.
    if (active == kMarkerA && markerPixel[kMarkerB] < markerPixel[kMarkerA]) Follow(set, *this, kMarkerB, kMarkerA);
    return {true, {}};
}

ViewOutcome TraceView::ToggleActiveMarker() {
    activeMarker = activeMarker == kMarkerB ? kMarkerA : kMarkerB;
    const int32_t n = pixelCount;
    // With A <= B, A can leave the view only to the left and B only to the right, so these two
    // tests suffice; A in column 0 also triggers a scroll.
    if (zoom >= fullZoom || (markerPixel[kMarkerA] > 0 && markerPixel[kMarkerB] < n)) return {true, {}};

    // Scroll a magnified view so that the newly active marker is in view.
    const int active = activeMarker;
    const int32_t z = zoom;
    const int32_t sample = z * markerPixel[active] + startSample;  // as the view places it
    const int32_t window = z * n;
    const int32_t rest = kLength - sample;
    int32_t start = 0;
    // B prefers the trace end: with n 512, z 8 and rest 1000, B goes to column 512 - 125 = 387 and
    // the view ends at the trace end; otherwise the view starts at 0, and failing that B is
    // centred.
    if (active == kMarkerB) {
        if (rest >= 0 && window / 2 >= rest) {
            markerPixel[kMarkerB] = n - rest / z;
            start = kLength - window;
        } else if (sample < window / 2) {
            markerPixel[kMarkerB] = sample / z;
            start = 0;
        } else {
            markerPixel[kMarkerB] = n / 2;
            start = sample - window / 2;
        }
    } else {
        // A tries the start first, then the centre, then the trace end.
        if (sample < window / 2) {
            markerPixel[kMarkerA] = sample / z;
            start = 0;
        } else if (window / 2 < rest) {
            markerPixel[kMarkerA] = n / 2;
            start = sample - window / 2;
        } else {
            markerPixel[kMarkerA] = n - rest / z;
            start = kLength - window;
        }
    }
    const int other = 1 - active;
    // The other marker keeps its sample and only its column follows the new start; for example, z
    // 8, column 600 and a start moving from 1000 to 3000 give (4800 + 1000 - 3000) / 8 = 350.
    markerPixel[other] = (z * markerPixel[other] + startSample - start) / z;
    startSample = start;
    return {true, {}};
}

bool TraceView::ClickEventRow(TraceSet& set, int row) {
    const TraceRecord& trace = set.Current();
    const int count = std::min<int>(trace.eventCount, kEventsPerTrace);
    // With no events the limit is -2, so every row is rejected.
    if (row < 0 || row > 2 * count - 2) return false;
    // Even rows move only the active marker, since a second position of -1 is never above first;
    // odd row 3 puts A on event 1 and B on event 2.
    if (row % 2 == 0)
        PlaceMarkersAt(set, trace.events[row / 2].sampleIndex, -1);
    else
        PlaceMarkersAt(set, trace.events[(row - 1) / 2].sampleIndex, trace.events[(row + 1) / 2].sampleIndex);
    return true;
}

void TraceView::PlaceMarkersAt(TraceSet& set, int32_t first, int32_t second) {
    const int active = ActiveOf(*this);
    const int other = 1 - active;
    const int32_t z = zoom;
    const int32_t n = pixelCount;
    // The columns set here may fall outside 0 .. n - 1 until the scroll below.
    if (first < second && second < kLength) {
        SetMarkerSample(set, kMarkerA, first);
        SetMarkerSample(set, kMarkerB, second);
        markerPixel[kMarkerA] = (first - startSample) / z;
        markerPixel[kMarkerB] = (second - startSample) / z;
    } else {
        SetMarkerSample(set, active, first);
        markerPixel[active] = (first - startSample) / z;
    }

    const int32_t focus = MarkerSample(set, active);
    const bool left = markerPixel[active] < 0;
    const bool right = markerPixel[active] > n - 1;
    if (left) {
        // A marker off screen to the left that lies within the first half window gets start 0; for
        // example, n 512, z 8 and focus 1000 give column 125. Otherwise the marker is centred.
        if (focus / z < n / 2) {
            startSample = 0;
            markerPixel[active] = focus / z;
        } else {
            markerPixel[active] = n / 2;
            startSample = focus - (n / 2) * z;
        }
    } else if (right) {
        if (kLength - focus < (n / 2) * z) {
            markerPixel[active] = n - (kLength - focus) / z;
            startSample = focus - markerPixel[active] * z;
        } else {
            markerPixel[active] = n / 2;
            startSample = focus - (n / 2) * z;
        }
    }
    if (left || right) markerPixel[other] = (MarkerSample(set, other) - startSample) / z;

    // Here the samples decide the order, so B placed before A pulls A onto it.
    if (set.markerB < set.markerA) Follow(set, *this, other, active);
}

}  // namespace lumetra

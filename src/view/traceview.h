// Geometry of the trace view: one horizontal scale (samples per pixel, first sample shown) and one
// vertical scale (magnification level, level on the bottom line) shared by every loaded trace, the
// pixel columns of the two markers and the active marker. The markers' sample indices live in the
// trace set; every command here keeps both in step.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/traceset.h"
#include "text/textsettings.h"

namespace lumetra {

inline constexpr int kMaxVerticalLevel = 4;
// Curves are drawn in plots of 51 to 3,000 columns and rows; the client area of the largest such
// plot (plot width Wc - 414, plot height Hc - 341).
inline constexpr int kMinCurvePixels = 51;
inline constexpr int kMaxCurvePixels = 3000;
inline constexpr int kMaxCurveClientWidth = kMaxCurvePixels + 414;
inline constexpr int kMaxCurveClientHeight = kMaxCurvePixels + 341;
// Room for the per-pixel curve values of one slot; wider plots draw no curve.
inline constexpr int kPixelColumnCapacity = kMaxCurvePixels;
inline constexpr int kMarkerA = 0;
// The marker letters are drawn 16 pixels high; a letter is at most this wide.
inline constexpr int kMarkerLetterWidth = 12;
inline constexpr int kMarkerLetterHeight = 16;
inline constexpr int kMarkerB = 1;

// The curve value of each pixel column of the view, per slot (sample units).
using PixelColumns = std::array<std::array<int32_t, kPixelColumnCapacity>, kSlotCount>;

struct PlotRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

struct PlotPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// What a view command asks of its caller: repaint the plot, and/or show a message box (OK button).
// An empty message shows nothing.
struct ViewOutcome {
    bool redraw = false;
    std::string_view message;
};

// The plot is drawn only in a client area of at least 900 x 500 pixels.
inline constexpr int kMinPlotClientWidth = 900;
inline constexpr int kMinPlotClientHeight = 500;
bool PlotShownInClient(int clientWidth, int clientHeight);

struct TraceView {
    // The drawing surface in its own coordinates; (0, 0, Wc - 374, Hc - 256) for a Wc x Hc client area.
    PlotRect plotRect{0, 0, 940 - 374, 650 - 256};
    // Where the surface sits in the main window's client area.
    PlotPoint plotOrigin{2, 47};
    int32_t pixelCount = 512;    // columns the curve uses (N)
    int32_t fullZoom = 32;       // samples per pixel of the full view
    int32_t zoom = 32;           // samples per pixel now shown
    int32_t startSample = 0;     // sample shown in column 0
    int32_t verticalLevel = 0;   // 0 .. kMaxVerticalLevel; each level halves the 50 dB span
    int32_t verticalOffset = 0;  // level (sample units) on the zero line
    // Columns of marker A and B; outside 0 .. N - 1 when the marker is off screen.
    std::array<int32_t, 2> markerPixel{50, 200};
    uint16_t activeMarker = kMarkerA;

    // Plot measures: surface W1 x H1, plot width W = W1 - 40, plot height H = H1 - 85, column j
    // at x = 11 + j, zero line at y = H1 - 50, top of the value range at y = 35.
    int32_t Width1() const { return plotRect.Width(); }
    int32_t Height1() const { return plotRect.Height(); }
    int32_t PlotWidth() const { return Width1() - 40; }
    int32_t PlotHeight() const { return Height1() - 85; }
    int32_t ZeroLineY() const { return Height1() - 50; }
    static int32_t ColumnX(int32_t column) { return 11 + column; }
    // Top left of the letter naming a marker in pixel column `column`, below the plot.
    PlotPoint MarkerLetterAt(int32_t column) const { return {column < 4 ? 11 + column : 7 + column, Height1() - 48}; }

    // Column of a sample (truncating toward zero; may lie outside the plot) and back.
    int32_t SampleToPixel(int32_t sample) const { return (sample - startSample) / zoom; }
    int32_t PixelToSample(int32_t column) const { return column * zoom + startSample; }
    // Height above the zero line of a level, limited to 0 .. H; the row is ZeroLineY() - height.
    int32_t ValueToHeight(int32_t value) const;
    // The same height with no limit (the marker crosses use it).
    int32_t UnlimitedHeight(int32_t value) const;

    // After a size change of a Wc x Hc client area: new surface, new pixel count and full zoom,
    // the full view, marker columns from their samples.
    void FitView(const TraceSet& set, int clientWidth, int clientHeight);
    // "Init" and every load: the whole trace at the fitted zoom, markers kept at their samples, and
    // every pixel column of the loaded traces inside the plot (FittingLevelOffset).
    void FullView(const TraceSet& set);

    // Horizontal steps centred on the active marker. Magnify halves the samples per pixel, reduce
    // doubles them up to the full zoom.
    ViewOutcome MagnifyHorizontal(const TraceSet& set);
    ViewOutcome ReduceHorizontal(const TraceSet& set);
    // Vertical steps, centring the active marker's curve value (the view frame's pixel columns of
    // the current slot); a failure message in the language of text.
    ViewOutcome MagnifyVertical(const TraceSet& set, const PixelColumns& pixelColumns, const TextSettings& text);
    ViewOutcome ReduceVertical(const TraceSet& set, const PixelColumns& pixelColumns, const TextSettings& text);
    // Move the curve up or down by 1 dB.
    ViewOutcome ShiftUp();
    ViewOutcome ShiftDown();

    // Marker commands. Every placement keeps markerA <= markerB and markerPixel[0] <= markerPixel[1].
    // A left click at client coordinates (x, y) moves the active marker there.
    ViewOutcome ClickPlot(TraceSet& set, int x, int y);
    ViewOutcome MoveMarkerLeft(TraceSet& set);
    ViewOutcome MoveMarkerRight(TraceSet& set);
    // Switches the active marker and, in a magnified view with a marker off screen, scrolls to it.
    ViewOutcome ToggleActiveMarker();
    // Row 2i is event i, row 2i + 1 the section from event i to i + 1. Returns false (and changes
    // nothing) for rows outside 0 .. 2 x eventCount - 2.
    bool ClickEventRow(TraceSet& set, int row);
    // Puts marker A on first and B on second when first < second < trace length, otherwise the
    // active marker on first; scrolls so that the active marker is in view.
    void PlaceMarkersAt(TraceSet& set, int32_t first, int32_t second);

private:
    enum class HorizontalStep { kMagnify, kReduce };
    ViewOutcome CentreOnActiveMarker(const TraceSet& set, HorizontalStep step);
    ViewOutcome CentreVertically(const TraceSet& set, const PixelColumns& pixelColumns, const TriText& failure,
                                 const TextSettings& text);
};

// The unmagnified plot shows this many sample units (50 dB) above the level on its zero line.
inline constexpr int32_t kFullScaleLevels = 50000;
// The level for the zero line of an unmagnified plot whose highest drawn value is `highestLevel`:
// 0 when the curve fits the plot as it stands, otherwise the whole dB that brings the highest value
// just inside the top. Samples are never negative, so 0 shows the lowest ones.
int32_t FittingLevelOffset(int32_t highestLevel);

// Sample index of marker 0 (A) or 1 (B), and setting it.
int32_t MarkerSample(const TraceSet& set, int marker);
void SetMarkerSample(TraceSet& set, int marker, int32_t sample);

}  // namespace lumetra

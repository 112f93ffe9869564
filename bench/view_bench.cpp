// Painting the trace view at 1920 x 1080 with four traces and 50 events: one full paint, and the
// repaint after a marker move, which takes the background from the cache.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "paint/paintview.h"

namespace lumetra {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Four falling traces with small ripples, 50 events on the current one.
std::unique_ptr<TraceSet> BenchSet() {
    auto set = std::make_unique<TraceSet>();
    // Setting traceCount to kSlotCount makes every slot a trace to paint.
    set->traceCount = kSlotCount;
    set->condition.sampleSpacing = 1.02;
    set->markerA = 2000;
    set->markerB = 9000;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SampleArray& samples = set->slots[slot].samples;
        // Each slot falls at its own slope with a ripple of up to 96; for slot 0 at i = 100,
        // 791900 % 97 is 89, giving 45000 - 20 - 89 = 44891.
        for (int i = 0; i < kSamplesPerTrace; ++i)
            samples[i] = static_cast<uint16_t>(45000 - i * (slot + 2) / 10 - (i * 7919 + slot * 31) % 97);
    }
    TraceRecord& current = set->Current();
    current.eventCount = 50;
    for (int i = 0; i < 50; ++i) {
        // Events sit every 320 samples, and each position is derived with the same 1.02 spacing;
        // event 10 lands at sample 3200, position 3.264.
        current.events[i].sampleIndex = static_cast<uint16_t>(i * 320);
        current.events[i].position = static_cast<float>(i * 320 * 1.02 / 1000);
    }
    return set;
}

// The view is fitted to 374 x 256 more than the frame, then set to the full view of the set before
// any paint.
struct Scene {
    std::unique_ptr<TraceSet> set = BenchSet();
    TraceView view;
    QImage frame{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
    Scene() {
        view.FitView(*set, kWidth + 374, kHeight + 256);
        view.FullView(*set);
    }
};

void BM_FullPaint(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        // A fresh painter each iteration, ended when it leaves scope at the iteration's close.
        QPainter painter(&scene.frame);
        PaintView(painter, ComputeViewFrame(*scene.set, scene.view, true, {}));
    }
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);

void BM_MarkerMoveRepaint(benchmark::State& state) {
    Scene scene;
    ViewBackground background;
    // The background is prepared once, from the frame before any marker move, and reused by every
    // repaint.
    background.Prepare(ComputeViewFrame(*scene.set, scene.view, true, {}));
    for (auto _ : state) {
        // When a move reports no redraw, both markers are placed back at 0 and 9000, so the
        // following iterations keep moving the marker.
        if (!scene.view.MoveMarkerRight(*scene.set).redraw) scene.view.PlaceMarkersAt(*scene.set, 0, 9000);
        QPainter painter(&scene.frame);
        PaintView(painter, ComputeViewFrame(*scene.set, scene.view, true, {}), &background);
    }
}
BENCHMARK(BM_MarkerMoveRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumetra

int main(int argc, char** argv) {
    // A platform set by the caller is kept; otherwise offscreen lets the benchmark run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Builds the input traces for the analysis robustness sweeps. Every case passes through Make,
 * which evaluates a per-sample level function and clamps the result into 16 bits, so generators
 * may return values outside 0..65535. DegenerateTraces combines fixed patterns with 30 rounds of
 * seeded noise, walks and spiked slopes. RandomSimulatedTraces draws scenario settings and events
 * from a fixed-seed generator and passes them to the simulator. For a given count, both functions
 * return the same traces on every run.
 */
#include "robustnesstraces.h"

#include <algorithm>
#include <functional>
#include <random>

#include "model/conversions.h"
#include "sim/simulator.h"

namespace lumetra::test {
namespace {

uint16_t Clamp16(double v) {
    // Clamps before the cast so out-of-range values saturate instead of wrapping. The cast drops
    // fractions, so 3.7 becomes 3.
    return static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
}

TraceCase Make(std::string name, const std::function<double(int)>& level) {
    TraceCase c{std::move(name)};
    for (int i = 0; i < kSamplesPerTrace; ++i) c.samples[i] = Clamp16(level(i));
    return c;
}

}  // namespace

std::vector<TraceCase> DegenerateTraces() {
    std::vector<TraceCase> cases;
    for (double v : {0.0, 1.0, 3000.0, 32768.0, 65534.0, 65535.0}) {
        cases.push_back(Make("constant " + std::to_string(v), [v](int) { return v; }));
    }
    // The spike positions span both ends of the trace, each tried on a zero background and on a
    // mid-level one.
    for (int at : {0, 1, 49, 150, 8000, 15500, 16299, 16383}) {
        for (double background : {0.0, 30000.0}) {
            cases.push_back(
                Make("spike at " + std::to_string(at), [=](int i) { return i == at ? 65535 : background; }));
        }
    }
    cases.push_back(Make("saturated then nothing", [](int i) { return i < 8000 ? 65535 : 0; }));
    cases.push_back(Make("saturated with holes", [](int i) { return i % 997 == 0 ? 0 : 65535; }));
    cases.push_back(Make("ramp up", [](int i) { return i * 4.0; }));
    cases.push_back(Make("ramp down", [](int i) { return 65535 - i * 4.0; }));
    cases.push_back(Make("steep fiber", [](int i) { return 60000 - i * 3.7; }));
    for (int period : {2, 3, 7, 40, 121, 1000}) {
        cases.push_back(
            Make("square " + std::to_string(period), [=](int i) { return (i / period) % 2 ? 45000 : 5000; }));
        cases.push_back(
            Make("spike train " + std::to_string(period), [=](int i) { return i % period == 0 ? 60000 : 30000 - i; }));
    }
    for (int step : {30, 700, 5000, 16000}) {
        cases.push_back(
            Make("cliff at " + std::to_string(step), [=](int i) { return i < step ? 45000 - i * 0.2 : 3000; }));
    }

    // A single seeded generator feeds every random case in order, so inserting or reordering a
    // draw changes all the cases after it.
    std::mt19937 rng(20240611);
    for (int seed = 0; seed < 30; ++seed) {
        std::uniform_real_distribution<double> u(0, 65535);
        // These lambdas capture by reference. They are safe only because Make calls them before
        // the loop variables go out of scope.
        cases.push_back(Make("uniform noise " + std::to_string(seed), [&](int) { return u(rng); }));
        std::normal_distribution<double> n(4000, 50.0 * (seed + 1));
        cases.push_back(Make("floor noise " + std::to_string(seed), [&](int) { return n(rng); }));
        std::normal_distribution<double> stepSize(0, 20.0 * (seed + 1));
        double walk = 30000;
        cases.push_back(Make("random walk " + std::to_string(seed),
                             [&](int) { return walk = std::clamp(walk + stepSize(rng), 0.0, 65535.0); }));
        std::uniform_int_distribution<int> where(0, kSamplesPerTrace - 1);
        TraceCase spikes = Make("fiber with spikes " + std::to_string(seed), [](int i) { return 45000 - i * 2; });
        // Overwrites 20 * (seed + 1) random positions, 20 in the first round and 600 in the last.
        // Positions can repeat.
        for (int k = 0; k < 20 * (seed + 1); ++k) spikes.samples[where(rng)] = static_cast<uint16_t>(u(rng));
        cases.push_back(spikes);
    }
    return cases;
}

std::vector<TraceCase> RandomSimulatedTraces(int count) {
    std::vector<TraceCase> cases;
    std::mt19937 rng(77);
    const int pulses[] = {3, 5, 10, 30, 50, 100, 320, 1000, 3000, 10000, 20000};
    const int wavelengths[] = {850, 1300, 1310, 1550, 1625};
    for (int n = 0; n < count; ++n) {
        sim::Scenario s;
        s.rangeIndex = static_cast<uint16_t>(rng() % 10);
        s.pulseWidthNs = static_cast<uint16_t>(pulses[rng() % 11]);
        s.wavelengthNm = static_cast<uint16_t>(wavelengths[rng() % 5]);
        s.groupIndex = 1.468;
        // Trace coverage in km is the sample count times the range's spacing in metres, divided by
        // 1000.
        const double coverageKm = kSamplesPerTrace * SpacingForRange(InitialGroupIndexTable(), s.rangeIndex, 6) / 1000;
        // Fiber length runs from 5% to 130% of coverage, so some fibers extend past the end of the
        // trace.
        s.fiberLengthKm = coverageKm * std::uniform_real_distribution<double>(0.05, 1.3)(rng);
        s.attenuationDbPerKm = std::uniform_real_distribution<double>(0.15, 3.5)(rng);
        s.launchLevelDb = std::uniform_real_distribution<double>(30, 64)(rng);
        // Keeps the noise floor at least 5 dB below the launch level.
        s.noiseFloorDb = std::uniform_real_distribution<double>(0, s.launchLevelDb - 5)(rng);
        s.noiseDb = std::uniform_real_distribution<double>(0, 3)(rng);
        // The saturation level is capped at 65.535.
        s.saturationDb = std::min(s.launchLevelDb + std::uniform_real_distribution<double>(0, 15)(rng), 65.535);
        const int events = static_cast<int>(rng() % 12);
        for (int e = 0; e < events; ++e) {
            sim::SimEvent event;
            event.kind = rng() % 2 ? sim::SimEventKind::connector : sim::SimEventKind::splice;
            event.positionKm = std::uniform_real_distribution<double>(0, s.fiberLengthKm)(rng);
            event.lossDb = std::uniform_real_distribution<double>(-0.5, 6)(rng);
            if (event.kind == sim::SimEventKind::connector)
                event.reflectanceDb = std::uniform_real_distribution<double>(-70, -10)(rng);
            s.events.push_back(event);
        }
        // The end event is always appended last, after the random events, whose positions are not
        // sorted.
        s.events.push_back({sim::SimEventKind::end, s.fiberLengthKm, 0, -14.0});
        TraceCase c{"simulated " + std::to_string(n)};
        // The simulator is seeded by the case index, so case n is the same whatever count is
        // requested.
        c.samples = sim::Simulate(s, static_cast<uint32_t>(n)).samples;
        cases.push_back(c);
    }
    return cases;
}

}  // namespace lumetra::test

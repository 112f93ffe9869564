/*
 * Builds a fixed two-wavelength demo measurement. MakeDemoSet sets the test condition, then
 * FillSlot synthesises each slot from the kEvents table: CleanLevel gives the noiseless level,
 * reflection peaks and noise are laid on top, and matching event rows and fiber details are
 * written. Both FillSlot calls share one Noise generator that starts from a fixed state, so the
 * set is the same on every run but depends on the order of the two calls.
 */
#include "demotrace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "model/conversions.h"
#include "model/tables.h"

namespace lumetra::demo {

namespace {

// A small deterministic generator (xorshift64*) with normal deviates by Box-Muller.
class Noise {
public:
    double Uniform() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        // The top 53 bits of the multiplied state, scaled by 2^-53, give a double in [0, 1).
        return static_cast<double>((state_ * 2685821657736338717ull) >> 11) * 0x1.0p-53;
    }
    double Normal() {
        // Uniform can return 0, and the floor keeps the logarithm finite.
        const double u = std::max(Uniform(), 1e-12);
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * Uniform());
    }

private:
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

struct DemoEvent {
    double km;
    double loss1310;  // dB
    double loss1550;
    double reflectance;  // dB, 0 for a non-reflective event
    double peakDb;       // height of the reflection above the backscatter
};

constexpr double kFiberKm = 11.2;
constexpr DemoEvent kEvents[] = {
    {0.0, 0.0, 0.0, -45.0, 5.0},       // front connector
    {2.35, 0.35, 0.33, -52.0, 2.5},    // connector
    {5.8, 0.08, 0.07, 0.0, 0.0},       // fusion splice
    {8.1, 0.10, 0.42, 0.0, 0.0},       // splice with a bend
    {kFiberKm, 0.0, 0.0, -14.5, 9.0},  // fiber end
};

// One-way level in dB along the fiber without noise: launch level, attenuation, event steps.
double CleanLevel(double km, double launchDb, double attenuation, bool at1550) {
    // Past the fiber end the level drops to -100, below the -50 cut in FillSlot, so only receiver
    // noise remains there.
    if (km > kFiberKm) return -100;
    double level = launchDb - attenuation * km;
    for (const DemoEvent& event : kEvents) {
        // Each event lowers the level from its own position on; the front connector at 0 and the
        // fiber end are skipped. At 9 km at 1310 nm: 45 - 0.33*9 - 0.35 - 0.08 - 0.10 = 41.50.
        if (event.km > 0 && km >= event.km && event.km < kFiberKm) level -= at1550 ? event.loss1550 : event.loss1310;
    }
    return level;
}

void FillSlot(TraceSet& set, int k, int wavelengthIndex, double launchDb, double attenuation, Noise& noise) {
    // Only wavelength index 6 takes the 1550 nm losses; any other index uses the 1310 nm ones.
    const bool at1550 = wavelengthIndex == 6;
    TraceRecord& slot = set.slots[k];
    slot.wavelengthIndex = static_cast<int16_t>(wavelengthIndex);
    slot.groupIndex = static_cast<uint32_t>(std::lround(set.groupIndexTable[wavelengthIndex] * 100000.0));
    slot.sampleSpacing = SpacingForRange(set.groupIndexTable, set.condition.rangeIndex, wavelengthIndex);
    slot.acquiredAt = 1767258000;  // 2026-01-01 09:00 UTC
    const double kmPerSample = slot.sampleSpacing / 1000;
    const double floorDb = 3.0;
    const int pulseSamples = static_cast<int>(std::lround(set.condition.pulseWidthNs * 0.1 / slot.sampleSpacing));

    for (int i = 0; i < kSamplesPerTrace; ++i) {
        const double km = i * kmPerSample;
        double level = CleanLevel(km, launchDb, attenuation, at1550);
        // Reflections: a pulse-wide peak with an exponential tail.
        for (const DemoEvent& event : kEvents) {
            if (event.peakDb <= 0) continue;
            const double after = (km - event.km) / kmPerSample;
            // Only samples from the event through the pulse width plus 40 samples get a peak.
            if (after < 0 || after > pulseSamples + 40) continue;
            const double height =
                after <= pulseSamples ? event.peakDb : event.peakDb * std::exp(-(after - pulseSamples) / 4);
            // The base is read one sample before the event, so the peak sits on the level before
            // the event's loss step.
            const double base = CleanLevel(std::max(0.0, event.km - kmPerSample), launchDb, attenuation, at1550);
            level = std::max(level, base + height);
        }
        // Backscatter and receiver noise add as powers (one-way dB: 5 log10).
        const double signal = level > -50 ? std::pow(10.0, level / 5) : 0;
        // The receiver power is the 3 dB floor times a random factor of at least 0.6.
        const double receiver = std::pow(10.0, floorDb / 5) * (0.6 + 0.4 * std::fabs(noise.Normal()));
        const double measured = 5 * std::log10(signal + receiver) + 0.004 * noise.Normal();
        // Stored in thousandths of a dB, clamped to the uint16 range.
        slot.samples[i] = static_cast<uint16_t>(std::clamp(measured * 1000, 0.0, 65535.0));
    }

    slot.hasKeyEvents = true;
    slot.eventCount = static_cast<uint16_t>(std::size(kEvents));
    double previousKm = 0;
    double cumulative = 0;
    for (int e = 0; e < slot.eventCount; ++e) {
        const DemoEvent& event = kEvents[e];
        EventRecord& row = slot.events[e];
        const int index = static_cast<int>(event.km / kmPerSample + 0.5);
        const bool last = e == slot.eventCount - 1;
        const double loss = at1550 ? event.loss1550 : event.loss1310;
        row.sampleIndex = static_cast<uint16_t>(index);
        row.type = event.reflectance != 0 ? kEventReflect : kEventDown;
        row.position = static_cast<float>(index * kmPerSample);
        row.attenuation = e == 0 ? 0.0f : static_cast<float>(attenuation);
        row.loss = static_cast<float>(loss);
        row.reflectance = static_cast<float>(event.reflectance);
        // Adds the fiber loss since the previous event and this event's loss, but not the fiber
        // end's. At 1310 nm the connector row gets 0.33*2.35 + 0.35 = 1.1255.
        cumulative += (e == 0 ? 0 : attenuation * (event.km - previousKm)) + (last ? 0 : loss);
        row.cumulativeLoss = static_cast<float>(cumulative);
        previousKm = event.km;
        const int low = std::max(0, index - 30);
        // The markers are at 30 and 10 samples before the event, at it, at the end of the pulse
        // and 30 samples after; the earlier ones are clamped at 0.
        row.markers = {low, std::max(0, index - 10), index, index + pulseSamples, index + 30};
    }

    FiberInformation& fiber = slot.fiber;
    fiber.cableId = "DEMO-CABLE-01";
    fiber.fiberId = "F07";
    fiber.startLocation = "Central Office";
    fiber.endLocation = "Cabinet 12";
    fiber.cableCode = "G.652D";
    fiber.operatorName = "Lumetra";
    fiber.comment = "Generated demo trace";
}

}  // namespace

std::unique_ptr<TraceSet> MakeDemoSet() {
    auto set = std::make_unique<TraceSet>();
    set->traceCount = 2;
    set->sorLoaded = true;
    set->ownSupplier = true;
    set->supplier = {"QUARLO", "OTDR", "2026-0001", "SM-2", "M-0042", "V3.12", ""};
    TestCondition& condition = set->condition;
    condition.wavelengthIndex = 1;
    condition.rangeIndex = 5;  // 16 km
    condition.pulseWidthNs = 100;
    condition.testMode = 2;
    condition.averageTestTime = 30;
    Noise noise;
    FillSlot(*set, 0, 1, 45.0, 0.33, noise);
    // Uses the same generator, so this slot's noise continues the sequence left by slot 0.
    FillSlot(*set, 1, 6, 43.5, 0.19, noise);
    // Places the A and B markers on the 2.35 km connector and the 8.1 km bend splice of slot 0.
    set->markerA = set->slots[0].events[1].sampleIndex;
    set->markerB = set->slots[0].events[3].sampleIndex;
    // Runs only after both slots have their sample spacing set.
    StoreCurrentSpacing(*set);
    return set;
}

}  // namespace lumetra::demo

// Physical model: the backscatter of the fiber declines with its attenuation and steps down at each
// loss; reflections add their power over the pulse length. The detected power is the pulse-long
// moving average of both, passed through the receiver's bandwidth, with a slow detector recovery
// after reflections that saturate it, the noise floor added in the linear domain, and clipping at saturation.
// Levels are shown as 5 log10 of the detected power, so the slope equals the one-way attenuation.
#include "sim/simulator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "model/conversions.h"
#include "model/tables.h"

namespace lumetra::sim {
namespace {

constexpr double kSpeedOfLightMPerNs = 0.299792458;

double DbToPower(double db) {
    return std::pow(10.0, db / 5.0);
}
double PowerToDb(double power) {
    return 5.0 * std::log10(power);
}

// Height over the backscatter, in power units of the backscatter, of a reflection of the given
// reflectance for this pulse: the inverse of the program's return-loss formula.
double ReflectionPower(double reflectanceDb, int pulseNs, int wavelengthIndex) {
    const double backscatter = wavelengthIndex == 1 ? 81.7 : 80.3;
    return std::pow(10.0, (backscatter - 10 * std::log10(pulseNs) + reflectanceDb) / 10.0);
}

// Normal deviates from the fully specified Mersenne twister, the same on every platform.
class Noise {
public:
    explicit Noise(uint32_t seed) : engine(seed) {}
    double Next() {
        if (hasSpare) {
            hasSpare = false;
            return spare;
        }
        const double u1 = (engine() + 1.0) / 4294967297.0;
        const double u2 = engine() / 4294967296.0;
        const double radius = std::sqrt(-2 * std::log(u1));
        spare = radius * std::sin(2 * M_PI * u2);
        hasSpare = true;
        return radius * std::cos(2 * M_PI * u2);
    }

private:
    std::mt19937 engine;
    double spare = 0;
    bool hasSpare = false;
};

}  // namespace

double PulseMetresPerNs(double groupIndex) {
    return kSpeedOfLightMPerNs / (2 * groupIndex);
}

SimulatedTrace Simulate(const Scenario& sc, uint32_t seed) {
    SimulatedTrace trace;
    trace.rangeIndex = sc.rangeIndex;
    trace.pulseWidthNs = sc.pulseWidthNs;
    trace.wavelengthIndex = WavelengthIndexOf(sc.wavelengthNm * 10u);
    trace.groupIndex = static_cast<uint32_t>(std::lround(sc.groupIndex * 100000));
    GroupIndexTable table = InitialGroupIndexTable();
    table[trace.wavelengthIndex] = static_cast<float>(sc.groupIndex);
    const double spacing = SpacingForRange(table, sc.rangeIndex, trace.wavelengthIndex);
    trace.spacingM = spacing;

    const int n = kSamplesPerTrace;
    // Samples before the front panel; the fiber's sample i lies at (i - offset) x spacing.
    const int offset = std::min(n - 1, static_cast<int>(std::lround(sc.frontPanelOffsetKm * 1000 / spacing)));
    const double pulseSamples = std::max(1.0, sc.pulseWidthNs * PulseMetresPerNs(sc.groupIndex) / spacing);
    const int window = std::max(1, static_cast<int>(std::lround(pulseSamples)));
    const double fiberEndM = sc.fiberLengthKm * 1000;

    // Backscatter density and reflection impulses, per sample, in linear power.
    std::vector<double> input(n, 0.0);
    std::vector<double> reflections(n, 0.0);
    const auto levelAt = [&](double metres) {
        double level = sc.launchLevelDb - sc.attenuationDbPerKm * metres / 1000;
        for (const SimEvent& e : sc.events) {
            if (e.kind != SimEventKind::echo && e.positionKm * 1000 < metres) level -= e.lossDb - e.backscatterStepDb;
        }
        return level;
    };
    for (int i = offset; i < n; ++i) {
        const double metres = (i - offset) * spacing;
        if (metres <= fiberEndM) input[i] = DbToPower(levelAt(metres));
    }
    const auto addReflection = [&](double metres, double reflectanceDb) {
        const int at = offset + static_cast<int>(std::lround(metres / spacing));
        if (at < 0 || at >= n) return 0.0;
        const double height = ReflectionPower(reflectanceDb, sc.pulseWidthNs, trace.wavelengthIndex);
        reflections[at] += DbToPower(levelAt(metres)) * height * window;
        return height;
    };
    if (sc.frontReflectanceDb) addReflection(0, *sc.frontReflectanceDb);

    for (const SimEvent& e : sc.events) {
        GroundTruthEvent truth;
        truth.kind = e.kind;
        truth.positionKm = e.positionKm;
        truth.sampleIndex = offset + static_cast<int>(std::lround(e.positionKm * 1000 / spacing));
        truth.lossDb = e.lossDb;
        truth.backscatterStepDb = e.backscatterStepDb;
        if (e.reflectanceDb) {
            truth.reflectanceDb = *e.reflectanceDb;
            truth.peakDb = PowerToDb(1 + addReflection(e.positionKm * 1000, *e.reflectanceDb));
        }
        trace.events.push_back(truth);
    }

    // Pulse-long moving average, receiver bandwidth and detector recovery.
    const double periodNs = sc.rangeIndex < kRangeCount ? kSamplePeriodNs[sc.rangeIndex] : 5.0;
    const double receiverSamples = sc.receiverNs ? *sc.receiverNs / periodNs : 0.1 * pulseSamples;
    const double bandwidth = 1 - std::exp(-1 / std::max(0.7, receiverSamples));
    const double recovery = std::exp(-periodNs / sc.recoveryNs);
    const double floorPower = DbToPower(sc.noiseFloorDb);
    const double saturationPower = DbToPower(sc.saturationDb);
    const double spread = DbToPower(sc.noiseDb) - 1;
    Noise noise(seed);
    double sum = 0;
    double received = 0;
    double tail = 0;
    for (int i = 0; i < n; ++i) {
        sum += input[i] + reflections[i];
        if (i >= window) {
            sum -= input[i - window] + reflections[i - window];
        }
        received += (sum / window - received) * bandwidth;
        tail = std::max(tail * recovery, sc.recoveryFraction * std::max(0.0, received - saturationPower));
        const double signal = (received + tail) * DbToPower(sc.signalNoiseDb * noise.Next());
        const double power = signal + floorPower * std::max(0.25, 1 + spread * noise.Next());
        // Before the front panel the receiver reads its lowest value.
        const double level = i < offset ? PowerToDb(0.25 * floorPower) : std::min(PowerToDb(power), sc.saturationDb);
        trace.samples[i] = static_cast<uint16_t>(std::clamp(std::lround(level * 1000), 0L, 65535L));
    }
    return trace;
}

std::string GroundTruthJson(const Scenario& sc, const SimulatedTrace& trace, uint32_t seed) {
    nlohmann::ordered_json root;
    root["scenario"] = sc.name;
    root["seed"] = seed;
    root["rangeIndex"] = trace.rangeIndex;
    root["pulseWidthNs"] = trace.pulseWidthNs;
    root["wavelengthNm"] = sc.wavelengthNm;
    root["wavelengthIndex"] = trace.wavelengthIndex;
    root["groupIndex"] = sc.groupIndex;
    root["sampleSpacingM"] = trace.spacingM;
    root["fiberLengthKm"] = sc.fiberLengthKm;
    root["attenuationDbPerKm"] = sc.attenuationDbPerKm;
    root["launchLevelDb"] = sc.launchLevelDb;
    root["noiseFloorDb"] = sc.noiseFloorDb;
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    for (const GroundTruthEvent& e : trace.events) {
        nlohmann::ordered_json item;
        item["kind"] = KindName(e.kind);
        item["positionKm"] = e.positionKm;
        item["sampleIndex"] = e.sampleIndex;
        item["lossDb"] = e.lossDb;
        if (e.backscatterStepDb != 0) item["backscatterStepDb"] = e.backscatterStepDb;
        item["reflectanceDb"] = e.reflectanceDb;
        item["peakDb"] = e.peakDb;
        events.push_back(item);
    }
    root["events"] = events;
    return root.dump(2) + "\n";
}

}  // namespace lumetra::sim

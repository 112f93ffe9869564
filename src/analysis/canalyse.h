// The analysis engine object. The owner keeps exactly one (about 200 KB, so on the heap) and reuses
// it for every run; each stage passes its results to the next through the fields below.
#pragma once

#include <array>
#include <cstdint>

#include "model/tables.h"
#include "model/traceset.h"

namespace lumetra {

// Bit 15 of an event list entry marks a reflective event; bits 0-14 hold the sample index.
inline constexpr uint16_t ReflectiveFlag = 0x8000;
inline constexpr uint16_t kPositionMask = 0x7FFF;

// An event position list: word 0 is the count, words 1..count the entries (at most 199).
inline constexpr int kEventListCapacity = 199;
using EventPositionList = std::array<uint16_t, kEventListCapacity + 1>;

inline constexpr int kCandidateCapacity = 100;
inline constexpr int kCandidateListSize = 200;
inline constexpr int kClusterListSize = 10;

// Companion reflections found around a strong one by CAnalyse::SplitCluster.
struct ClusterLists {
    std::array<int, kClusterListSize> before{};
    std::array<int, kClusterListSize> after{};
    int beforeCount = 0;
    int afterCount = 0;
};

class CAnalyse {
public:
    // ---- Fields, in this order ----
    std::array<int32_t, kCandidateCapacity> candidateKinds;  // kind code of each detection candidate
    double sampleSpacing;                                    // metres per sample of the trace under analysis
    EventPositionList AnalysisEventList;                     // 1-based, increasing positions, ReflectiveFlag in bit 15
    int16_t wavelengthIndex;                                 // 0..11
    int16_t pulseWidthNs;
    int16_t rangeIndex;                                 // 0 (0.5 km) .. 9 (256 km); 10 and above are accepted
    int16_t eventWindow;                                // pulse-dependent window in samples, set by the measurement
    uint16_t saturationLevel;                           // highest sample among 0..15999
    int32_t derivativeBaseline;                         // baseline of derivative
    std::array<uint16_t, kSamplesPerTrace> slopeClass;  // 400 steep fall, 50 steep rise, 0 otherwise
    std::array<int32_t, kSamplesPerTrace> derivative;   // 10-sample mean minus the one 80 samples later
    SampleArray samples;                                // the trace under analysis
    SampleArray workSamples;                            // second copy of the trace
    float fitIntercept;                                 // mdB at index 0, from the last FitLine
    float fitSlope;                                     // dB/km, positive when the trace rises
    EventPositionList EndCandidateList;
    uint16_t scanLimit;
    uint16_t lastAboveNoise;
    uint32_t noiseMax;
    int32_t endEventsAdded;
    uint16_t endEstimate;   // estimated fiber end, samples
    int32_t automaticMode;  // 1 in the automatic analysis, 0 when re-run after a manual edit
    int32_t fullAnalysis;   // 1 general path, 0 short-range path
    int32_t reflectiveCount;
    int32_t weakCount;
    int32_t stepCount;
    std::array<uint16_t, kCandidateListSize> reflectiveCandidates;  // confirmed reflections, flagged
    std::array<uint16_t, kCandidateListSize> weakCandidates;        // unconfirmed reflections, flagged
    std::array<uint16_t, kCandidateListSize> stepCandidates;        // non-reflective loss steps
    std::array<int32_t, kEventListCapacity + 1> fixedFlags;         // per AnalysisEventList entry: 1 = keep
    int32_t ghostFound;                                             // 1 when the echo test cut the candidate list
    int32_t ghostPosition;  // reflection whose echo ended the list; 16000 when none

    // The thresholds of the run; the owner copies the user's thresholds in before running a stage.
    AnalysisThresholds thresholds;

    // Sets every fixedFlags element to 0 and nothing else: each stage writes what it reads.
    CAnalyse();
    virtual ~CAnalyse();
    CAnalyse(const CAnalyse&) = delete;
    CAnalyse& operator=(const CAnalyse&) = delete;

    // ---- Shared values ----
    // TypicalAttenuation of the trace's wavelength (the 1550 nm value for an index outside 0..11).
    double Typical() const;
    // Expected backscatter decline per sample in sample units: spacing x typical attenuation.
    double SlopePerSample() const;
    // Pulse length in samples: max(1, truncate(pulse x 0.1 / spacing + 0.5)).
    int PulseSamples() const;

    // ---- Primitives ----
    // Least-squares line over samples start..end: fitSlope in dB/km, fitIntercept in mdB at index 0.
    void FitLine(int start, int end);
    void FindSaturationLevel();
    // Is the fiber between the events at `from` and `at` plain fiber; attenuation in dB/km.
    bool IsStraightSection(int at, int from, double& attenuation) const;
    // Is the fiber after the event at `from` up to `at` uniform; attenuation in dB/km.
    bool IsUniformSection(int at, int from, double& attenuation) const;
    // Three times the mean absolute deviation from a line of typical slope over start..end.
    double SectionNoise(int start, int end) const;
    // The level, or the highest of three 20-sample means before p when all three lie below it.
    int CapLevelBefore(int position, int level) const;
    bool IsReflectiveAt(int position) const;
    // Mean absolute deviation of the quietest 1000-sample block near the trace end; floor = its mean.
    int NoiseFloorDeviation(int& floor) const;
    // Element count/2 of the values after a partial selection sort (count at most 200).
    static int MedianOf(const int* values, int count);
    void ComputeDerivative();

    // ---- Detection ----
    // Copies the trace and its parameters, then finds the event candidates: into AnalysisEventList on
    // the short-range path (fullAnalysis 0), into the three candidate lists on the general path.
    void DetectEvents(const SampleArray& traceSamples, double spacing, int16_t range, int16_t pulseNs,
                      int16_t wavelength, int32_t full);

    // Candidate placement and confirmation, also used by the later stages.
    // Places the event found near i at the foot of its rise or the start of its loss; mode 0..5.
    // Mode 1 fits lines, so it overwrites fitSlope and fitIntercept.
    int LocateEvent(int i, int mode, int prev);
    // Does the rise at p belong to the rise that produced the candidate at prev.
    bool IsSameRise(int p, int prev) const;
    // Does the rise at p stand out from the noise (noise deviation, trace maximum).
    bool IsConfirmedOverNoise(int p, int noiseDeviation, int traceMax) const;
    // Is the rise at p larger than the swings of the trace before it.
    bool RisesOverNoise(int p) const;
    // Separate reflections packed around the strong one at p (level m, window w); returns the total.
    int SplitCluster(int level, int window, int p, ClusterLists& lists) const;

    // ==== Refinement, launch/receive points and measurement ====
    // Cable helix factor: measured distances are index x spacing x helixFactor.
    double helixFactor = 1.0;

    // General path: prepares the working state the later stages read and builds AnalysisEventList
    // from falling edges, small and strong reflections, each placed on the edge of its event.
    void RefineEvents(const SampleArray& traceSamples, double spacing, int16_t range, int16_t pulseNs);

    // Places the end of the launch fiber and the start of the receive fiber (lengths in samples, 0 for
    // none) into AnalysisEventList as fixed events. 0 nothing to do, 1 done, negative a failure.
    int SetLaunchReceiveFibers(int launchSamples, int receiveSamples);
    // Inserts the fiber-start event at sample 0 (window W bounds the front peak) into the list and
    // the slot's rows, unless the first entry is already 0 or the list is full.
    void InsertStartEvent(int window, TraceRecord& slot);

    // Measures every event of `list` (an AnalysisEventList image, usually the object's own) on the
    // general path, pruning the weak ones while automaticMode is 1, and writes the slot's event rows.
    void MeasureEvents(const SampleArray& traceSamples, double spacing, float scale, const EventPositionList& list,
                       int16_t wavelength, int16_t range, int16_t pulseNs, TraceRecord& slot);
    // The measurement of the short-range path (range index 0, pulse below 10 ns): no pruning, event
    // kinds from candidateKinds.
    void MeasureShortRangeEvents(const SampleArray& traceSamples, double spacing, float scale,
                                 const EventPositionList& list, int16_t wavelength, int16_t range, int16_t pulseNs,
                                 TraceRecord& slot);
};

}  // namespace lumetra

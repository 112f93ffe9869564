// The analysis engine object. The owner keeps exactly one (about 200 KB, so on the heap) and reuses
// it for every run. Reset starts a run: it takes the run's inputs and trace and returns every field
// to its initial value, so that no run sees what an earlier one left. The stages then pass their
// results to the next through the fields, grouped below by the stage that writes them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "analysis/analysisinputs.h"
#include "analysis/linefit.h"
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

// Written by DetectEvents: the candidates of the trace and the echo test.
struct DetectionResults {
    int32_t fullAnalysis = 0;                                  // 1 general path, 0 short-range path
    std::array<int32_t, kCandidateCapacity> candidateKinds{};  // kind code of each detection candidate
    // General path only: confirmed reflections (flagged), unconfirmed reflections (flagged) and
    // non-reflective loss steps, for the list merging.
    int32_t reflectiveCount = 0;
    int32_t weakCount = 0;
    int32_t stepCount = 0;
    std::array<uint16_t, kCandidateListSize> reflectiveCandidates{};
    std::array<uint16_t, kCandidateListSize> weakCandidates{};
    std::array<uint16_t, kCandidateListSize> stepCandidates{};
    int32_t ghostFound = 0;         // 1 when the echo test cut the candidate list
    int32_t ghostPosition = 16000;  // reflection whose echo ended the list; 16000 when none
};

// The event list every stage after the detection edits: written by the short-range detection, built
// by RefineEvents, edited by the clean-up steps, the launch/receive insertion and the measurement.
struct EventListState {
    EventPositionList AnalysisEventList{};                     // 1-based, increasing, ReflectiveFlag in bit 15
    std::array<int32_t, kEventListCapacity + 1> fixedFlags{};  // per AnalysisEventList entry: 1 = keep
};

// Written by RefineEvents: the working state the clean-up and the measurement read, and the
// refinement's own candidate list and tail markers.
struct RefinementResults {
    std::array<int32_t, kSamplesPerTrace> derivative{};   // 10-sample mean minus the one 80 samples later
    int32_t derivativeBaseline = 0;                       // typical decline removed from the derivative
    std::array<uint16_t, kSamplesPerTrace> slopeClass{};  // 400 steep fall, 50 steep rise, 0 otherwise
    uint16_t endEstimate = 0;                             // estimated fiber end, samples
    EventPositionList EndCandidateList{};                 // start reflections and strong ones past the end
    uint16_t scanLimit = 0;                               // where the smoothed trace first reaches the tail noise
    uint16_t lastAboveNoise = 0;                          // last run of samples clearly above the tail noise
    uint32_t noiseMax = 0;                                // highest tail sample
    int32_t endEventsAdded = 0;                           // reflections added past the usable end
};

// Written by the measurement stages.
struct MeasurementState {
    int16_t eventWindow = 0;  // pulse-dependent window W in samples
};

class CAnalyse : public DetectionResults, public EventListState, public RefinementResults, public MeasurementState {
public:
    // ---- Set by Reset ----
    SampleArray samples{};         // the trace under analysis
    uint16_t saturationLevel = 0;  // highest sample among 0..15999
    int32_t automaticMode = 1;     // 1 in the automatic analysis, 0 when re-run after a manual edit
    LineFit fit;                   // the last FitLine of any stage: slope dB/km, intercept mdB at index 0

    // A fresh object: the state Reset gives, with default inputs and an empty trace.
    CAnalyse();
    virtual ~CAnalyse();
    CAnalyse(const CAnalyse&) = delete;
    CAnalyse& operator=(const CAnalyse&) = delete;

    // Starts a run: stores the inputs (an unusable spacing counts as 1 m, as every distance divides
    // by it) and a copy of the trace, sets automaticMode to 1 and every other field to its initial
    // value. The event editing sets automaticMode to 0 before its measurement.
    void Reset(const AnalysisInputs& inputs, const SampleArray& traceSamples);
    const AnalysisInputs& Inputs() const { return inputs_; }

    // ---- Primitives ----
    // Least-squares line over samples start..end into `fit`.
    void FitLine(int start, int end);
    void FindSaturationLevel();
    // Is the fiber between the events at `from` and `at` plain fiber; attenuation in dB/km.
    bool IsStraightSection(int at, int from, double& attenuation) const;
    // Is the fiber after the event at `from` up to `at` uniform; attenuation in dB/km.
    bool IsUniformSection(int at, int from, double& attenuation) const;
    // Three times the mean absolute deviation from a line of typical slope over start..end.
    double SectionNoise(int start, int end) const;
    // SectionNoise(start, start + length) for each of up to kNoiseBatch starts, into noise. Each
    // value is a chain of dependent additions; the chains of a batch run side by side.
    static constexpr int kNoiseBatch = 8;
    void SectionNoises(std::span<const int> starts, int length, std::span<double> noise) const;
    // The level, or the highest of three 20-sample means before p when all three lie below it.
    int CapLevelBefore(int position, int level) const;
    bool IsReflectiveAt(int position) const;
    // Mean absolute deviation of the quietest 1000-sample block near the trace end; floor = its mean.
    int NoiseFloorDeviation(int& floor) const;
    // Element count/2 of the values after a partial selection sort (count at most 200).
    static int MedianOf(const int* values, int count);

    // ---- Detection ----
    // Finds the event candidates of the trace: into AnalysisEventList on the short-range path
    // (full 0), into the three candidate lists on the general path (full 1).
    void DetectEvents(int32_t full);

    // Candidate placement and confirmation, also used by the later stages.
    // Places the event found near i at the foot of its rise or the start of its loss; mode 0..5.
    // Mode 1 fits lines, so it overwrites `fit`.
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
    // General path: prepares the working state the later stages read and builds AnalysisEventList
    // from falling edges, small and strong reflections, each placed on the edge of its event.
    void RefineEvents();
    // The refinement's long-baseline derivative of the trace (indices 1..15999); clears the slope
    // classes, which the refinement then fills from it.
    void ComputeDerivative();

    // Places the end of the launch fiber and the start of the receive fiber (lengths in samples, 0 for
    // none) into AnalysisEventList as fixed events. 0 nothing to do, 1 done, negative a failure.
    int SetLaunchReceiveFibers(int launchSamples, int receiveSamples);
    // Inserts the fiber-start event at sample 0 (window W bounds the front peak) into the list and
    // the slot's rows, unless the first entry is already 0 or the list is full.
    void InsertStartEvent(int window, TraceRecord& slot);

    // Measures every event of `list` (an AnalysisEventList image, usually the object's own) on the
    // general path, pruning the weak ones while automaticMode is 1, and writes the slot's event rows.
    void MeasureEvents(float scale, const EventPositionList& list, TraceRecord& slot);
    // The measurement of the short-range path (range index 0, pulse below 10 ns): no pruning, event
    // kinds from candidateKinds.
    void MeasureShortRangeEvents(float scale, const EventPositionList& list, TraceRecord& slot);

private:
    AnalysisInputs inputs_;
};

}  // namespace lumetra

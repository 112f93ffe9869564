// Shared pieces of lumetra-accuracy: the tallies of one engine and the two comparisons.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/analysisengine.h"

namespace lumetra::accuracy {

inline constexpr std::array<AnalysisEngine, 2> kEngines = {AnalysisEngine::kStandard, AnalysisEngine::kEnhanced};

// Against the simulator's ground truth.
struct SimulatedTally {
    int traces = 0;
    int mustSee = 0;  // reflective events, ends and losses of 0.3 dB or more
    int mustSeeFound = 0;
    int reported = 0;      // our rows after the front panel
    int reportedTrue = 0;  // of them, matched to a true event
    double lossError = 0;  // over matched events of 0.1 dB or more
    int lossCount = 0;
    int ends = 0;
    int endsWithinPulse = 0;
    void Add(const SimulatedTally& other);
};

// Against the event table the instrument stored in the file.
struct RealTally {
    int files = 0;
    int instrumentEvents = 0;  // rows the instrument found, not those placed by hand or under the thresholds
    int instrumentFound = 0;
    int handPlaced = 0;
    int underThresholds = 0;
    int reported = 0;
    int reportedListed = 0;
    int endsWithin = 0;
    double lossDifference = 0;
    int lossCount = 0;
    void Add(const RealTally& other);
};

struct Options {
    int seeds = 10;
    bool verbose = false;
    std::vector<std::string> scenarios;  // empty: every bundled one
    std::string corpus;                  // folder of real files with stored tables; empty: none
};

// Per scenario and level scale, both engines; the totals go into `totals` in engine order.
void CompareSimulated(const Options& options, std::array<SimulatedTally, 2>& totals);
// Per real file, both engines.
void CompareReal(const Options& options, std::array<RealTally, 2>& totals);

std::string Percent(int part, int whole);

}  // namespace lumetra::accuracy

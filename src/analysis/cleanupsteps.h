// Internal pieces shared by the clean-up steps.
#pragma once

#include "analysis/analysisinputs.h"
#include "analysis/canalyse.h"

namespace lumetra::cleanup {

// Dead-zone length of the pulse in samples, at most 1000.
int DeadZoneLength(const AnalysisInputs& in);

// Line deviation of [first, last] (the analysis object's SectionNoise); 0 for a span that leaves the trace.
double LineDeviation(const CAnalyse& a, int first, int last);
// The same after removing the reflection peak of the span: the longer side left beside the peak.
double PeakRemovedDeviation(const CAnalyse& a, const SampleArray& s, int first, int last, const AnalysisInputs& in);

// Removes the events inside the tails of saturated plateaus (step 5 of the list merging).
void RemoveSaturationTails(CAnalyse& a, const SampleArray& samples, const AnalysisInputs& in);

// Long pulses on ranges 8 and 9: removes events that do not stand out from the local noise and
// resolves pairs closer than the dead zone.
void ValidateLongPulseEvents(CAnalyse& a, const SampleArray& samples, const AnalysisInputs& in);

}  // namespace lumetra::cleanup

// Mapping a read SR-4731 image into the trace set.
#pragma once

#include "files/sorfilerw.h"
#include "model/traceset.h"

namespace lumetra {

// Fills slot k of the set from the image: samples, wavelength, group index, spacing, events, fiber
// information, and the set's range, pulse width, thresholds and supplier.
void LoadImageIntoSlot(const CSorFileRW& image, TraceSet& set, int k);

// The acquisition range in km: from its travel time, or from its distance when the time gives less
// than 0.1 km or more than 600 km.
double AcquisitionRangeKm(const SorFxdParams& fxd);

// After every file of a group was loaded (the image holds slot 0's file): trace count, current slot,
// test condition, markers and measurement time of the set. File names are the caller's.
void ApplyGroupSteps(const CSorFileRW& image, TraceSet& set, int count);

// The steps of the mapping that the print reader shares.
// Kilometres per sample once the data points are spread over the 16,384 samples: the length the
// points cover (data spacing x point count) / 16,384; 0 without data spacing or points.
double KmPerSampleOf(const CSorFileRW& image);
// Spreads the data points over the 16,384 samples (positions the points do not reach keep their contents).
void LoadSamples(const SorDataPts& data, SampleArray& samples);
// The stored events as rows of slot, kmPerSample converting positions to sample indices.
void LoadEvents(const SorKeyEvents& keyEvents, uint32_t fileGroupIndex, double kmPerSample, TraceRecord& slot);
LengthUnit LengthUnitOf(const std::string& units);
// GenParams' fiber texts and launch fiber, or the defaults without GenParams; user, device and task cleared.
void LoadFiberInformation(const SorGenParams& gen, FiberInformation& fiber);

}  // namespace lumetra

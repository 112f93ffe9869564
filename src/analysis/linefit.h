// Least-squares line through a stretch of trace samples: the fit of the analysis stages and of the
// A-B measurement.
#pragma once

#include <cstdint>

#include "model/traceset.h"

namespace lumetra {

struct LineFit {
    float slope = 0;      // dB/km, positive when the trace rises
    float intercept = 0;  // sample units at index 0
};

// Fits samples start .. end (either order) with `spacing` metres per sample; the line's level at
// sample p is intercept + slope x p x spacing. Slope and intercept stay 0 when start equals end or
// either lies outside the samples. A spacing of 0 counts as 1.
LineFit FitLine(const SampleArray& samples, int32_t start, int32_t end, double spacing);

}  // namespace lumetra

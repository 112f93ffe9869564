// Spreading a trace file's data points over the slot's samples.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumetra {

// out[u] = 65,535 - w for u < produced, w = point(u x total / 16,384) x scale / 1,000 truncated
// (0 when w is above 65,535): every F-th point with F = total / 16,384, the index truncated, as slot
// samples. The points are 16-bit little-endian words at any alignment. The caller guarantees that
// every index lies below count (produced <= count x 16,384 / total) and that scale is 1 to 65,535.
// Where SpreadVectorAvailable() and total is below 2 x 16,384, 32 samples at a time with AVX-512.
void SpreadScaledComplements(const uint8_t* points, size_t count, uint64_t total, size_t produced, uint32_t scale,
                             uint16_t* out);

// The same one sample at a time, without vector instructions: what SpreadScaledComplements does
// elsewhere, and the reference for tests.
void SpreadScaledComplementsPlain(const uint8_t* points, size_t count, uint64_t total, size_t produced, uint32_t scale,
                                  uint16_t* out);

// Whether this processor runs the vector form of SpreadScaledComplements (AVX-512 F, BW and VBMI).
bool SpreadVectorAvailable();

// The file's scale factor applied to spread samples, in place: with p = 65,535 - samples[u] the data
// point and w = p x scale / 1,000 truncated, samples[u] becomes 65,535 - w, or 0 when w is above
// 65,535. Exact for every 16-bit point and every scale from 1 to 65,535; one sample at a time.
void ScaleComplements(uint16_t* samples, size_t count, uint32_t scale);

}  // namespace lumetra

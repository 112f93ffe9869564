// Spreading a trace file's data points over the slot's samples.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumetra {

// out[u] = 65,535 - points[u x total / 16,384] for u < produced: every F-th point with
// F = total / 16,384, the index truncated, as slot samples. The caller guarantees that every index
// lies below count (produced <= count x 16,384 / total).
void SpreadComplements(const uint16_t* points, size_t count, uint64_t total, size_t produced, uint16_t* out);

}  // namespace lumetra

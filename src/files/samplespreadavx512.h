// Spreading and scaling 32 samples at a time with AVX-512 and its byte permutations (x86-64).
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/samplescalesteps.h"

namespace lumetra {

// The point counts (the file's total) below which the vector form applies: 2 x 16,384.
inline constexpr uint64_t kSpreadAvx512Totals = 32768;

bool HasSpreadAvx512();

// SpreadScaledComplements for the samples from 0 up to where it returns (a multiple of 32); the rest
// is the caller's. total below kSpreadAvx512Totals; scale 1,000 leaves the points as they are.
size_t SpreadScaledAvx512(const uint8_t* points, size_t count, uint32_t total, size_t produced, uint32_t scale,
                          uint16_t* out);

}  // namespace lumetra

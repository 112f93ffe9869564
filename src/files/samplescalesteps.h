// The scale factor as a multiply and a shift, shared by the ways of spreading and scaling samples.
#pragma once

#include <cstdint>

namespace lumetra {

// p x scale / 1,000 as p x q + p x r / 1,000 with scale = 1,000 q + r: the second term is
// (p x m) >> 32 with m = ceil(r x 2^32 / 1,000) < 2^32. Its error p x (m - r x 2^32 / 1,000) / 2^32 is
// below 2^16 / 2^32, less than the least distance 1/1,000 from p x r / 1,000 up to the next integer,
// so the truncation is exact for every 16-bit p. p x q stays below 2^23 for scales up to 65,535.
struct ScaleSteps {
    uint32_t whole;     // q
    uint32_t fraction;  // m
};

inline ScaleSteps ScaleStepsOf(uint32_t scale) {
    const uint64_t rest = scale % 1000u;
    return {scale / 1000u, static_cast<uint32_t>(((rest << 32) + 999u) / 1000u)};
}

}  // namespace lumetra

/*
 * Turns a trace file's data points into slot samples. Sample u takes point u x total / 16,384,
 * complemented, then scaled unless the scale is 1,000. SpreadScaledComplements first lets the
 * AVX-512 form fill a leading multiple of 32 samples when the processor and the total allow it.
 * The scalar SpreadFrom then continues from where that stopped. The plain form always takes the
 * scalar path.
 */
#include "files/samplespread.h"

#include "files/pointwords.h"
#include "files/samplescalesteps.h"
#include "model/traceset.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include "files/samplespreadavx512.h"
// Only marks that the vector code is compiled in. Whether the processor runs it is still checked
// at run time.
#define LUMETRA_SPREAD_AVX512 1
#endif

namespace lumetra {

namespace {

// Eight at a time, so that the loads do not wait on the stores before them. u x total stays below
// 2^46: no overflow in 64 bits.
void SpreadFrom(size_t u, const uint8_t* __restrict points, uint64_t total, size_t produced, uint16_t* __restrict out) {
    constexpr size_t kBlock = 8;
    // With total 32,768, sample 3 takes point 6.
    auto pointOf = [&](size_t sample) { return LoadU16le(points + 2 * (sample * total / kSamplesPerTrace)); };
    for (; u + kBlock <= produced; u += kBlock) {
        uint16_t block[kBlock];
        for (size_t k = 0; k < kBlock; ++k) block[k] = pointOf(u + k);
        for (size_t k = 0; k < kBlock; ++k) out[u + k] = static_cast<uint16_t>(65535 - block[k]);
    }
    for (; u < produced; ++u) out[u] = static_cast<uint16_t>(65535 - pointOf(u));
}

}  // namespace

// 65,535 - p is ~p in 16 bits.
void ScaleComplements(uint16_t* samples, size_t count, uint32_t scale) {
    const ScaleSteps steps = ScaleStepsOf(scale);
    for (size_t u = 0; u < count; ++u) {
        // Undoes the complement to get the point back.
        const uint32_t p = 65535u - samples[u];
        // For scale 1,500: q = 1, m = 2^31, so p = 1,000 gives 1,000 + 500 = 1,500.
        const uint32_t w = p * steps.whole + static_cast<uint32_t>((uint64_t{p} * steps.fraction) >> 32);
        samples[u] = w > 65535u ? 0 : static_cast<uint16_t>(65535u - w);
    }
}

bool SpreadVectorAvailable() {
#ifdef LUMETRA_SPREAD_AVX512
    return HasSpreadAvx512();
#else
    return false;
#endif
}

void SpreadScaledComplementsPlain(const uint8_t* points, size_t /*count*/, uint64_t total, size_t produced,
                                  uint32_t scale, uint16_t* out) {
    SpreadFrom(0, points, total, produced, out);
    if (scale != 1000) ScaleComplements(out, produced, scale);
}

void SpreadScaledComplements(const uint8_t* points, size_t count, uint64_t total, size_t produced, uint32_t scale,
                             uint16_t* out) {
    size_t u = 0;
#ifdef LUMETRA_SPREAD_AVX512
    if (total < kSpreadAvx512Totals && HasSpreadAvx512()) {
        u = SpreadScaledAvx512(points, count, static_cast<uint32_t>(total), produced, scale, out);
    }
#endif
    SpreadFrom(u, points, total, produced, out);
    // Scales only from u, since the vector form has already scaled its own samples.
    if (scale != 1000) ScaleComplements(out + u, produced - u, scale);
}

}  // namespace lumetra

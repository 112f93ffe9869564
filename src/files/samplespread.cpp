#include "files/samplespread.h"

#include "files/pointwords.h"
#include "files/samplescalesteps.h"
#include "model/traceset.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include "files/samplespreadavx512.h"
#define LUMETRA_SPREAD_X86 1
#endif

namespace lumetra {

namespace {

// Eight at a time, so that the loads do not wait on the stores before them. u x total stays below
// 2^46: no overflow in 64 bits.
void SpreadFrom(size_t u, const uint8_t* __restrict points, uint64_t total, size_t produced,
                uint16_t* __restrict out) {
    constexpr size_t kBlock = 8;
    auto pointOf = [&](size_t sample) { return LoadU16le(points + 2 * (sample * total / kSamplesPerTrace)); };
    for (; u + kBlock <= produced; u += kBlock) {
        uint16_t block[kBlock];
        for (size_t k = 0; k < kBlock; ++k) block[k] = pointOf(u + k);
        for (size_t k = 0; k < kBlock; ++k) out[u + k] = static_cast<uint16_t>(65535 - block[k]);
    }
    for (; u < produced; ++u) out[u] = static_cast<uint16_t>(65535 - pointOf(u));
}

// 65,535 - p is ~p in 16 bits.
void ScaleFrom(size_t u, uint16_t* samples, size_t count, ScaleSteps steps) {
    for (; u < count; ++u) {
        const uint32_t p = 65535u - samples[u];
        const uint32_t w = p * steps.whole + static_cast<uint32_t>((uint64_t{p} * steps.fraction) >> 32);
        samples[u] = w > 65535u ? 0 : static_cast<uint16_t>(65535u - w);
    }
}

#ifdef LUMETRA_SPREAD_X86
// Eight 32-bit points: p x q plus the high halves of the 64-bit products p x m.
__attribute__((target("avx2"))) inline __m256i ScaledPoints(__m256i p, __m256i whole, __m256i fraction) {
    const __m256i even = _mm256_mul_epu32(p, fraction);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(p, 32), fraction);
    const __m256i high = _mm256_blend_epi32(_mm256_srli_epi64(even, 32), odd, 0xAA);
    return _mm256_add_epi32(_mm256_mullo_epi32(p, whole), high);
}

// 16 samples at a time; the unsigned-saturating pack gives min(w, 65,535), so its complement is 0
// below the bottom of the scale. Unpacking and packing both work within 128-bit lanes, which keeps
// the samples in order. Returns where it stopped; the rest is the caller's.
__attribute__((target("avx2"))) size_t ScaleAvx2(uint16_t* samples, size_t count, ScaleSteps steps) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i allOnes = _mm256_set1_epi16(-1);
    const __m256i whole = _mm256_set1_epi32(static_cast<int>(steps.whole));
    const __m256i fraction = _mm256_set1_epi32(static_cast<int>(steps.fraction));
    size_t u = 0;
    for (; u + 16 <= count; u += 16) {
        auto* at = reinterpret_cast<__m256i*>(samples + u);
        const __m256i points = _mm256_xor_si256(_mm256_loadu_si256(at), allOnes);
        const __m256i low = ScaledPoints(_mm256_unpacklo_epi16(points, zero), whole, fraction);
        const __m256i high = ScaledPoints(_mm256_unpackhi_epi16(points, zero), whole, fraction);
        _mm256_storeu_si256(at, _mm256_xor_si256(_mm256_packus_epi32(low, high), allOnes));
    }
    return u;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

void ScaleComplements(uint16_t* samples, size_t count, uint32_t scale) {
    const ScaleSteps steps = ScaleStepsOf(scale);
    size_t u = 0;
#ifdef LUMETRA_SPREAD_X86
    if (HasAvx2()) u = ScaleAvx2(samples, count, steps);
#endif
    ScaleFrom(u, samples, count, steps);
}

void SpreadScaledComplementsPlain(const uint8_t* points, size_t /*count*/, uint64_t total, size_t produced,
                                  uint32_t scale, uint16_t* out) {
    SpreadFrom(0, points, total, produced, out);
    if (scale != 1000) ScaleComplements(out, produced, scale);
}

void SpreadScaledComplements(const uint8_t* points, size_t count, uint64_t total, size_t produced, uint32_t scale,
                             uint16_t* out) {
    size_t u = 0;
#ifdef LUMETRA_SPREAD_X86
    if (total < (uint64_t{1} << 18) && HasSpreadAvx512()) {
        u = SpreadScaledAvx512(points, count, static_cast<uint32_t>(total), produced, scale, out);
    }
#endif
    SpreadFrom(u, points, total, produced, out);
    if (scale != 1000) ScaleComplements(out + u, produced - u, scale);
}

}  // namespace lumetra

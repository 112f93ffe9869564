#include "files/samplespread.h"

#include "model/traceset.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LUMETRA_SPREAD_X86 1
#endif

namespace lumetra {

namespace {

// Eight at a time, so that the loads do not wait on the stores before them. u x total stays below
// 2^46: no overflow in 64 bits.
void SpreadFrom(size_t u, const uint16_t* __restrict points, uint64_t total, size_t produced,
                uint16_t* __restrict out) {
    constexpr size_t kBlock = 8;
    for (; u + kBlock <= produced; u += kBlock) {
        uint16_t block[kBlock];
        for (size_t k = 0; k < kBlock; ++k) block[k] = points[(u + k) * total / kSamplesPerTrace];
        for (size_t k = 0; k < kBlock; ++k) out[u + k] = static_cast<uint16_t>(65535 - block[k]);
    }
    for (; u < produced; ++u) out[u] = static_cast<uint16_t>(65535 - points[u * total / kSamplesPerTrace]);
}

#ifdef LUMETRA_SPREAD_X86
// 32 samples at a time while their points lie within 64 consecutive points (F below about 2): the
// two vectors of points are loaded with a mask that stops at the last point, and a two-source word
// permutation picks the samples. Returns where it stopped; the rest is the caller's.
__attribute__((target("avx512f,avx512bw"))) size_t SpreadAvx512(const uint16_t* points, size_t count, uint32_t total,
                                                                size_t produced, uint16_t* out) {
    const __m512i n = _mm512_set1_epi32(static_cast<int>(total));
    // The pack below interleaves its sources by groups of four within each 128-bit lane, so the
    // first vector holds samples 0-3, 8-11, 16-19, 24-27 and the second the four after each.
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27);
    const __m512i four = _mm512_set1_epi32(4);
    const __m512i allOnes = _mm512_set1_epi16(-1);
    size_t u = 0;
    for (; u + 32 <= produced; u += 32) {
        // u x total < 2^14 x 2^18: exact in 32 bits.
        const uint32_t first = static_cast<uint32_t>(u) * total / kSamplesPerTrace;
        const uint32_t last = static_cast<uint32_t>(u + 31) * total / kSamplesPerTrace;
        if (last - first >= 64) break;
        const __m512i u0 = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(u)), lanes);
        const __m512i u1 = _mm512_add_epi32(u0, four);
        const __m512i base = _mm512_set1_epi32(static_cast<int>(first));
        const __m512i i0 = _mm512_sub_epi32(_mm512_maskz_srli_epi32(0xFFFF, _mm512_mullo_epi32(u0, n), 14), base);
        const __m512i i1 = _mm512_sub_epi32(_mm512_maskz_srli_epi32(0xFFFF, _mm512_mullo_epi32(u1, n), 14), base);
        const __m512i index = _mm512_packus_epi32(i0, i1);  // 0..63: no saturation
        const size_t left = count - first;
        const __mmask32 lowMask = left >= 32 ? ~0u : (1u << left) - 1;
        const __mmask32 highMask = left >= 64 ? ~0u : (left <= 32 ? 0u : (1u << (left - 32)) - 1);
        const __m512i low = _mm512_maskz_loadu_epi16(lowMask, points + first);
        const __m512i high = _mm512_maskz_loadu_epi16(highMask, points + first + 32);
        const __m512i picked = _mm512_permutex2var_epi16(low, index, high);
        _mm512_storeu_si512(out + u, _mm512_xor_si512(picked, allOnes));
    }
    return u;
}

bool HasAvx512() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}
#endif

// p x scale / 1,000 as p x q + p x r / 1,000 with scale = 1,000 q + r: the second term is
// (p x m) >> 32 with m = ceil(r x 2^32 / 1,000) < 2^32. Its error p x (m - r x 2^32 / 1,000) / 2^32 is
// below 2^16 / 2^32, less than the least distance 1/1,000 from p x r / 1,000 up to the next integer,
// so the truncation is exact for every 16-bit p. p x q stays below 2^23 for scales up to 65,535.
struct ScaleSteps {
    uint32_t whole;     // q
    uint32_t fraction;  // m
};

ScaleSteps ScaleStepsOf(uint32_t scale) {
    const uint64_t rest = scale % 1000u;
    return {scale / 1000u, static_cast<uint32_t>(((rest << 32) + 999u) / 1000u)};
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

void SpreadComplements(const uint16_t* points, size_t count, uint64_t total, size_t produced, uint16_t* out) {
    size_t u = 0;
#ifdef LUMETRA_SPREAD_X86
    if (total < (uint64_t{1} << 18) && HasAvx512()) {
        u = SpreadAvx512(points, count, static_cast<uint32_t>(total), produced, out);
    }
#endif
    SpreadFrom(u, points, total, produced, out);
}

}  // namespace lumetra

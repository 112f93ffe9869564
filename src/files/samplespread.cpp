#include "files/samplespread.h"

#include "model/traceset.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LUMETRA_SPREAD_AVX512 1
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

#ifdef LUMETRA_SPREAD_AVX512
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

}  // namespace

void SpreadComplements(const uint16_t* points, size_t count, uint64_t total, size_t produced, uint16_t* out) {
    size_t u = 0;
#ifdef LUMETRA_SPREAD_AVX512
    if (total < (uint64_t{1} << 18) && HasAvx512()) {
        u = SpreadAvx512(points, count, static_cast<uint32_t>(total), produced, out);
    }
#endif
    SpreadFrom(u, points, total, produced, out);
}

}  // namespace lumetra
